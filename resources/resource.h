// Resource ids, by range:
//   1 ..   999  shared string-table texts (messages by id)
//     590 ..  599  password dialogs (resources/strings/tags.rc)
//     600 .. 649  file access (resources/strings/files.rc)
//       603 .. 607  common file header (resources/strings/filefmt.rc)
//       609         page files (resources/strings/pagefiles.rc)
//     610, 611, 613, 700 .. 749  imaging layer (resources/strings/imaging.rc)
//     979 ..  983  rich-text string library (resources/strings/richtext.rc)
//     984 ..  985  text object size limits (resources/strings/textobj.rc)
//     950         page view and document window (resources/strings/workspace.rc)
//     300 ..  303  month and day names (resources/strings/dates.rc)
//     945, 962, 963  value dialogs (resources/strings/valuedlg.rc)
//     520         object names dialog (resources/strings/objnames.rc)
//     892         page commands (resources/strings/pages.rc)
//     894         the design frame: too many documents (resources/strings/frame.rc)
//     860 ..  862  text editor: link commands (resources/strings/txlinks.rc)
//     863         document file commands (resources/strings/docfile.rc)
//     889, 901, 922 .. 924, 987  object editing (resources/strings/editing.rc)
//     893, 921, 993, 994, 995  edit commands (resources/strings/editcmds.rc; dialogs objdata_a, objdata_base in resources/dialogs/objdata.rc)
//                 994 also for the arrangement dialog obj_layout (resources/dialogs/objlayout.rc);
//                 "oidx" is resources/dialogs/objsearch.rc, both programs
//   1000 .. 1999 design-program strings
//     1002 .. 1500 object type display names, 1000 + type (resources/strings/objnames.rc)
//   2000 .. 2999 runtime strings
//   5000, 5200   shared: bitmap file texts (resources/strings/winbmp.rc)
//   5100         object editing: a field that is no number (resources/strings/editing.rc)
//   5207         page files: another form file unreadable (resources/strings/pagefiles.rc)
//   6010 .. 6025 runtime: fill-in entry checks and number errors (resources/strings/fillin.rc)
//   6050 .. 6065 runtime: reading form database definitions, database utilities (resources/strings/dbutil.rc)
//   6081 .. 6083, 6094 runtime: presenting forms (resources/strings/rtforms.rc)
//   6095         runtime: the Environment sheet (resources/strings/rtenv.rc, zolt only)
//   652 .. 654, 940 .. 942  print jobs (resources/strings/print.rc)
//   925, 926     fax set-up (resources/strings/printfax.rc)
//   960, 964, 974  table editing (resources/strings/tables.rc)
//   1770, 1771   cell indexing of table editing (resources/strings/tbindex.rc)
//   880, 972, 975  table fonts (resources/strings/tbfont.rc)
//     937, 938  page commands: previous page (resources/strings/pages.rc)
// Dialog templates of the drawing tools (resources/dialogs/stardlg.rc):
//   "star", "eqlatpolygon": preview 100, nodes 201 and spin 202, inner radius 203 and
//   spin 204 (star only), OK 999, Cancel 998
//   Menu command and dialog control ids of the design frame's view commands:
//     880          File > Option > Option... (resources/menus/qzedit_menu.rc, qztaiwan_menu.rc)
//     111, 112     "shuffle_flds": Load Default, Use Default (resources/dialogs/shuffle.rc)
#pragma once
