////////////////////////////////
// Velmar Card Resource Header//
////////////////////////////////
class TRByteBuffer;
extern void mrc_buildResources(TRByteBuffer &cBuffer);


// String resources
#define IDS_PANEL_TITLE                                  1
#define IDS_CLOSE                                        3
// END of String resources


// Bitmap resources
#define IDB_HEADER                                      72
#define IDB_HEADER_125                                  73
#define IDB_HEADER_150                                  74
#define IDB_HEADER_200                                  75
// END of Bitmap resources

////////////////////////////////
// END of Resource Header     //
////////////////////////////////
