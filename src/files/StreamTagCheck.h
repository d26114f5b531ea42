// Which tags of the design-file object stream may stand where. Every reader loop of that stream
// (designs, undo snapshots, the clipboard, cabinet, template, symbol and object files) asks
// before it acts on a tag and refuses the stream on any other: a tag taken out or out of its
// place never has the bytes after it read as something they are not.
#pragma once
#include <cstdint>

class ObjectStreamTags {
 public:
  // Whether `tag` may stand next, given the tags met so far; notes it when it may. Layers and
  // the end stand outside brackets only; a bracket (202, or 206 with its state) opens right
  // after an object record at the top and is closed by its own end tag (203, 207); inside it a
  // group's record may be followed by an inner bracket (205, or 206 with its state) that 217
  // closes. `extraEnd` is a further tag that ends the stream outside brackets (0: none).
  bool accept(int16_t tag, int16_t extraEnd = 0);
  bool inBracket() const { return open_ != 0; }

 private:
  int16_t open_ = 0;      // 0, or the tag that opened the bracket
  int inner_ = 0;         // inner brackets open in it
  int16_t previous_ = 0;  // the tag accepted last
};

// Reads a big-endian Short that the layout puts here: false, with the stream failed, when it
// is another value.
bool ExpectShortTag(int16_t tag);
