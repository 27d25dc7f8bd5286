// Records drawing into an enhanced metafile (MM_TEXT: page units are the
// metafile's logical units) and lists the records it holds.
#pragma once
#include <windows.h>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Captures GDI calls in memory so that a test can check what was drawn without looking at pixels.
// A caller draws on dc() and then calls finish(), which closes the metafile and plays its records
// through onRecord. That callback copies the raw bytes of each record and, for text output, also
// stores a decoded entry with the colour in force. The query methods work on those copies, so they
// find nothing until finish() has run.
struct EmfText {
    int32_t x, y;           // reference point, logical units
    std::string text;
    std::vector<int32_t> dx;
    COLORREF colour;        // text colour in force when it was drawn
};

class EmfRecording {
public:
    EmfRecording()
    {
        // The frame is in hundredths of a millimetre, so 20000 is 200 mm. A null reference device
        // means the current display.
        RECT frame = {0, 0, 20000, 20000};
        dc_ = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    }
    ~EmfRecording()
    {
        // Covers a recording that was not finished, for example after a failed assertion. finish()
        // clears dc_, so just one of these two branches has something to delete.
        if (dc_) DeleteEnhMetaFile(CloseEnhMetaFile(dc_));
        if (emf_) DeleteEnhMetaFile(emf_);
    }
    EmfRecording(const EmfRecording&) = delete;
    EmfRecording& operator=(const EmfRecording&) = delete;
    HDC dc() const { return dc_; }
    // Ends the recording and reads its records.
    void finish()
    {
        emf_ = CloseEnhMetaFile(dc_);
        dc_ = nullptr;
        EnumEnhMetaFile(nullptr, emf_, &EmfRecording::onRecord, this, nullptr);
    }
    int count(DWORD type) const
    {
        int n = 0;
        for (const std::vector<unsigned char>& r : records_) n += rtype(r) == type;
        return n;
    }
    const std::vector<std::vector<unsigned char>>& records() const { return records_; }
    // Every metafile record starts with its 32-bit type. The copy through memcpy avoids reading a
    // DWORD through a byte pointer.
    static DWORD rtype(const std::vector<unsigned char>& r)
    {
        DWORD t;
        memcpy(&t, r.data(), 4);
        return t;
    }
    const std::vector<EmfText>& texts() const { return texts_; }
    // Widths of the pens created, in creation order.
    std::vector<int32_t> penWidths() const
    {
        std::vector<int32_t> out;
        for (const std::vector<unsigned char>& r : records_)
            if (rtype(r) == EMR_CREATEPEN) {
                // Pens made with ExtCreatePen leave another record type and are not listed.
                EMRCREATEPEN p;
                memcpy(&p, r.data(), sizeof p);
                out.push_back(p.lopn.lopnWidth.x);
            }
        return out;
    }
    // Values of the SetROP2 records, in order.
    std::vector<int32_t> rop2s() const
    {
        std::vector<int32_t> out;
        for (const std::vector<unsigned char>& r : records_)
            if (rtype(r) == EMR_SETROP2) {
                EMRSETROP2 s;
                memcpy(&s, r.data(), sizeof s);
                out.push_back(static_cast<int32_t>(s.iMode));
            }
        return out;
    }
    // GDI writes the 16-bit form when the coordinates fit into it, so both forms have to be
    // counted.
    int polygons() const { return count(EMR_POLYGON) + count(EMR_POLYGON16); }
    int lines() const { return count(EMR_LINETO); }

private:
    static int CALLBACK onRecord(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM data)
    {
        EmfRecording* self = reinterpret_cast<EmfRecording*>(data);
        const unsigned char* b = reinterpret_cast<const unsigned char*>(rec);
        self->records_.emplace_back(b, b + rec->nSize);
        if (rec->iType == EMR_SETTEXTCOLOR) {
            EMRSETTEXTCOLOR c;
            memcpy(&c, b, sizeof c);
            self->colour_ = c.crColor;
        } else if (rec->iType == EMR_EXTTEXTOUTA || rec->iType == EMR_EXTTEXTOUTW) {
            EMREXTTEXTOUTA t;
            memcpy(&t, b, sizeof t);
            EmfText out;
            out.x = t.emrtext.ptlReference.x;
            out.y = t.emrtext.ptlReference.y;
            out.colour = self->colour_;
            uint32_t n = t.emrtext.nChars;
            // When this test fails, text stays empty, but the entry is still added with its
            // position and colour.
            if (t.emrtext.offString + n * (rec->iType == EMR_EXTTEXTOUTW ? 2 : 1) <= rec->nSize) {
                if (rec->iType == EMR_EXTTEXTOUTA) {
                    out.text.assign(reinterpret_cast<const char*>(b + t.emrtext.offString), n);
                } else {
                    // Keeps the low byte of each UTF-16 unit: 41 00 becomes "A".
                    for (uint32_t i = 0; i < n; ++i) out.text += static_cast<char>(b[t.emrtext.offString + 2 * i]);
                }
            }
            // An offset of 0 means that the record has no spacing array; dx then stays empty.
            if (t.emrtext.offDx && t.emrtext.offDx + 4 * n <= rec->nSize) {
                out.dx.resize(n);
                memcpy(out.dx.data(), b + t.emrtext.offDx, 4 * n);
            }
            self->texts_.push_back(out);
        }
        // Zero would end the enumeration after this record.
        return 1;
    }
    HDC dc_ = nullptr;
    HENHMETAFILE emf_ = nullptr;
    COLORREF colour_ = 0;
    std::vector<std::vector<unsigned char>> records_;
    std::vector<EmfText> texts_;
};
