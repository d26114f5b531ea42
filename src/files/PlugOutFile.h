// The plug-out file a plug-in leaves when it closes with changes: new objects, objects replaced
// or removed by ID, and its data block, merged into the current design as a whole or not at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct Objex;
struct Layer;
struct DocState;

// The alert a plug-out file that cannot be merged brings.
extern const char* const kPlugOutAlertTitle;
extern const char* const kPlugOutAlertMessage;
// The message after a merge that passed over values it did not know, with how many.
extern const char* const kPlugOutSkippedTitle;
std::string PlugOutSkippedText(size_t skipped);

// Merges the plug-out file at path into the current document. 1 when merged. 0 without a
// document or file (no message), and for a version that is not one of the six or contents that
// break off inside a record, make no sense or hold a tag missing or out of its place (the
// alert, saying near which byte, the design unchanged). A stream that ends between tags without
// its end tag is merged. Values among the objects that are none of the stream's tags are passed
// over one u16 at a time; a merge that passed over any says so after it, with how many.
int PlugOutFileRead(const char* path);
// The same for bytes already loaded into the input buffer (position 0); the buffer is kept.
// `alert` says whether a refused file shows the alert.
int PlugOutReadLoaded(bool alert);

// The token loop at the input position (after the header); plugInID marks new groups. How many
// values it passed over as none of its tags.
size_t DoReadPlugOutObjects(int32_t plugInID);
// The layer named by the counted name that follows, or null.
Layer* ReadAPlugOutLayerName();

// Counters raised above every ID in use, never lowered.
void UpdateAllIDCounters();
void UpdateObjectIDCounters(const Objex* object, DocState* docState);

// Whether a slot holding textureID and colour (red in the low, green in the high 16 bits of
// colourRedGreen) still holds what the palette entry of link paletteRef stands for.
bool IsTextureIDLinkedToPalette(int32_t textureID, uint32_t colourRedGreen, uint16_t colourBlue,
                                int32_t paletteRef);
// The new object takes back the palette links of the old one where it still holds their values
// (same type only), then is rebuilt.
void UpdateObjectPaletteLinks(const Objex* oldObject, Objex* newObject);
