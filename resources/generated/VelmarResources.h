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
// END of Bitmap resources

////////////////////////////////
// END of Resource Header     //
////////////////////////////////
