// A stack that holds its first items in place, for the tree walks of the
// page-file readers and writers: walking a tree allocates nothing unless the
// tree is unusually wide.
#pragma once
#include <cstddef>
#include <vector>

template <class T, size_t N>
class SmallStack {
public:
    bool empty() const { return n_ == 0; }
    void push(const T& v)
    {
        if (n_ < N) local_[n_] = v;
        else more_.push_back(v);
        ++n_;
    }
    T pop()
    {
        --n_;
        if (n_ < N) return local_[n_];
        T v = more_.back();
        more_.pop_back();
        return v;
    }
private:
    T local_[N];
    std::vector<T> more_;
    size_t n_ = 0;
};
