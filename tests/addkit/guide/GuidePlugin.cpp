// A plug-in written from docs/addkit-plugins.md alone, as an outside developer would: it uses
// nothing of the program, only the C++ standard library (and the gdbus tool for its signal).
// Its folder's file "mode" holds "<plug-in id> <application id>". It reads the exchange file,
// walks every record by the guide's layout, checking each tag, and answers: every plant at the
// top of a floor and the first wall moved 1 m east (with the wall's openings), its data block
// "guide". It leaves "report" in its folder: "ok <objects> <records>" and the type of every
// record it walked, one per line, or "bad <byte> <what>".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Bad : std::runtime_error {
  size_t at;
  Bad(const std::string& what, size_t where) : std::runtime_error(what), at(where) {}
};

// A top-level object of a floor: where its record (from its 300) starts and ends, and where the
// x of each point position that moves with it stands.
struct TopObject {
  uint32_t id = 0;
  uint16_t type = 0;
  size_t start = 0, end = 0;
  std::vector<size_t> xs;
};

class Exchange {
 public:
  explicit Exchange(std::vector<uint8_t> bytes) : b_(std::move(bytes)) {}

  void read() {
    // Header.
    docID = u32();
    version = static_cast<int32_t>(u32());
    if (version != 5000 && version != 7500 && version != 8000 && version != 9000 && version != 10000 &&
        version != 11000)
      throw Bad("version " + std::to_string(version), 4);
    u16();
    text();
    text();
    docState();
    // Floors and their objects.
    bool floor = false, frame = false;
    uint16_t frameEnd = 0;
    bool afterTopGroup = false;
    for (;;) {
      const size_t at = pos_;
      const uint16_t t = u16();
      const bool groupBefore = afterTopGroup;
      afterTopGroup = false;
      if (t == 500) {
        if (frame) throw Bad("end inside a frame", at);
        break;
      }
      if (t == 200) {
        if (frame) throw Bad("layer inside a frame", at);
        text();
        skip(2);
        f32();
        floor = true;
      } else if (t == 300) {
        if (!floor) throw Bad("object before a layer", at);
        TopObject o;
        o.start = at;
        record(&o.xs, &o);
        o.end = pos_;
        ++objects;
        if (!frame) {
          afterTopGroup = o.type == 1000;
          tops.push_back(o);
        }
      } else if ((t == 302 || t == 306) && !frame && groupBefore) {
        if (t == 306) cabinetState();
        frame = true;
        frameEnd = t == 302 ? 303 : 307;
      } else if ((t == 303 || t == 307) && frame && t == frameEnd) {
        frame = false;
      } else {
        throw Bad("tag " + std::to_string(t) + " out of its place", at);
      }
    }
    // Data blocks up to the end.
    while (pos_ < b_.size()) {
      tag(600);
      skip(u32());
      tag(601);
    }
  }

  uint32_t docID = 0;
  int32_t version = 0;
  float planScale = 0;
  size_t objects = 0;
  std::vector<TopObject> tops;
  std::multiset<int> types;  // the type of every object record walked
  const std::vector<uint8_t>& bytes() const { return b_; }

 private:
  void need(size_t n) const {
    if (n > b_.size() - pos_) throw Bad("cut off", pos_);
  }
  void skip(size_t n) {
    need(n);
    pos_ += n;
  }
  uint8_t u8() {
    need(1);
    return b_[pos_++];
  }
  uint16_t u16() {
    need(2);
    const uint16_t v = uint16_t(b_[pos_] | b_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t u32() {
    need(4);
    const uint32_t v = uint32_t(b_[pos_]) | uint32_t(b_[pos_ + 1]) << 8 | uint32_t(b_[pos_ + 2]) << 16 |
                       uint32_t(b_[pos_ + 3]) << 24;
    pos_ += 4;
    return v;
  }
  float f32() {
    const uint32_t v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  std::string text() {
    const uint32_t n = u32();
    need(n);
    std::string s(b_.begin() + long(pos_), b_.begin() + long(pos_ + n));
    pos_ += n;
    return s;
  }
  void tag(uint16_t expected) {
    const size_t at = pos_;
    const uint16_t t = u16();
    if (t != expected) throw Bad("tag " + std::to_string(t) + " where " + std::to_string(expected) + " stands", at);
  }
  void texture() {
    if (version < 8000) {
      u32();
      return;
    }
    if (static_cast<int32_t>(u32()) == -1) text();
  }
  void slot() {
    texture();
    skip(4 + 6);  // scale, colour
  }
  void font() {
    u32();
    u32();
    skip(2);
    text();
  }

  void docState() {
    tag(100);
    skip(2 + 16 + 2 + 4 + 16 + 2 + 6 + 9 * 6 + 6 + 6);  // fields 2 to 11
    font();
    font();
    if (version >= 8000) u16();
    planScale = f32();
    skip(2 + 4 + 6 + 4 + 8 + 4);  // rest of 15; 16 to 18
    skip(6), texture(), skip(4);  // 19
    skip(6), texture(), skip(4);  // 20
    skip(2 + 8 + 4 + 8 + 72 * 6 + 4 + 2);  // 21 to 24
    text();  // 25
    skip(1 + 8 + 3 + 12 + 4 + 4 + 36 + 4 + 4 + 1 + 4 + 20 + 1 + 4 + 1 + 4 + 8);  // 26 to 33
    if (version >= 8000) {
      skip(1 + 8 + 4 + 8 + 4);  // 34, 35, 36's spacing
      text();
      skip(12);
    }
    if (version >= 9000) skip(20 + 12 + 4 + 1 + 6 + 6 + 4 + 5 + 6 + 4 + 2 + 1);  // 38 to 42
    if (version >= 11000) skip(12);
    if (version >= 10000) {
      for (uint32_t n = u32(); n; --n) {
        text();
        skip(2 + 1 + 36 + 4 + 2 + 4 + 1 + 4 + 1 + 2 + 1 + 2 + 1 + 2 + 4 + 1 + 4 + 4 + 2 + 4 + 4 + 1);
      }
      for (uint32_t n = u32(); n; --n) {
        tag32(622);
        u8();
        text();
        for (uint32_t s = u32(); s; --s) u8(), text();
        for (uint32_t e = u32(); e; --e) {
          tag32(620);
          skip(4 + 2 + 6 + 4 + 4 + 6);
          text();
          text();
        }
        tag32(621);
      }
      tag32(623);
    }
  }
  void tag32(uint32_t expected) {
    const size_t at = pos_;
    if (u32() != expected) throw Bad("palette tag where " + std::to_string(expected) + " stands", at);
  }

  // An object record after its 300: the x of each point that moves with it goes to `xs` (null
  // for objects held in a list, whose points are their own drawing).
  void record(std::vector<size_t>* xs, TopObject* top) {
    const uint32_t id = u32();
    const uint16_t type = u16();
    const uint32_t subtype = u32();
    types.insert(type);
    if (top) top->id = id, top->type = type;
    info();
    points(type, xs);
    switch (type) {
      case 12:
      case 51:
        for (uint32_t n = u32(); n; --n) {
          tag(type == 12 ? 301 : 304);
          child(xs);
          opening();
        }
        break;
      case 14:
        if (version < 9000) break;
        for (uint32_t n = u32(); n; --n) {
          tag(214);
          child(xs);
          skylight();
        }
        break;
      case 144:
      case 145:
        text();
        skip(60);
        break;
      case 28:
        if (subtype == 153 && version >= 7500) text();
        break;
      case 130:
        text();
        break;
      default:
        break;
    }
  }
  // The rest of an info record after ID, type and subtype.
  void info() {
    u8();
    if (version >= 9000) u8();
    skip(6 + 6 + 6 + 4 + 4 + 2 + 4 + 1 + 2);
    slot0();
    skip(32 + 2 + 4);
    for (int i = 0; i < 4; ++i) slot();
    skip(4 + 1 + 4 + 20 + 8);
    if (version >= 8000) text();
    if (version >= 9000) u32();
  }
  void slot0() {
    texture();
    skip(4);
  }
  void child(std::vector<size_t>* xs) {
    const uint32_t id = u32();
    (void)id;
    const uint16_t type = u16();
    u32();
    types.insert(type);
    info();
    points(type, xs);
  }
  void points(uint16_t type, std::vector<size_t>* xs) {
    for (uint32_t n = u32(); n; --n) {
      skip(4 + 2 + 4 + 1 + 12);  // ID, type, word, selected, in-handle
      if (xs) xs->push_back(pos_);
      skip(12 + 12 + 12);  // position, out-handle, link vector
      slot();
      slot();
      skip(16 + 4 + 4 + 20 + 4);
      if (type == 12 && version >= 8000) {
        tag(208);
        trim();
        trim();
        tag(209);
      } else {
        skip(8);
      }
    }
  }
  void trim() {
    for (int side = 0; side < 2; ++side) {
      if (u32() != 65536) continue;
      tag(210);
      list(211);
    }
    if (version >= 9000)
      for (int i = 0; i < 5; ++i) slot();
  }
  void opening() {
    const uint16_t kind = u16();
    const uint16_t style = u16();
    (void)kind;
    skip(8 + 20 + 12 + 1);
    if (version < 8000) {
      skip(1 + 4 + 2 + 2 + 2 + 4);
      return;
    }
    skip(4 + 6 + 4);
    if (style == 512 || style == 626) {
      tag(212);
      list(213);
    }
    for (int side = 0; side < 2; ++side) {
      const uint8_t flag = u8();
      slot();
      if (!flag) continue;
      tag(210);
      list(211);
    }
  }
  void skylight() {
    const uint16_t kind = u16(), style = u16();
    skip(16 + 4 + 2 + 8);
    if (kind == 160 && style == 806) {
      tag(215);
      list(216);
    }
    slot();
    slot();
  }
  void cabinetState() {
    tag32(164);
    skip(158);
  }
  // A list inside a record, after its begin tag, up to and with `endTag`.
  void list(uint16_t endTag) {
    uint16_t open = 0;  // the tag that opened the list's top frame
    int inner = 0;
    bool topGroupBefore = false, groupBefore = false;
    for (;;) {
      const size_t at = pos_;
      const uint16_t t = u16();
      const bool topGroup = topGroupBefore, group = groupBefore;
      topGroupBefore = groupBefore = false;
      if (t == endTag && !open) return;
      if (t == 300) {
        const size_t typeAt = pos_ + 4;
        record(nullptr, nullptr);
        const bool isGroup = (b_[typeAt] | b_[typeAt + 1] << 8) == 1000;
        groupBefore = isGroup;
        topGroupBefore = isGroup && !open;
      } else if ((t == 302 || t == 306) && topGroup) {
        if (t == 306) cabinetState();
        open = t;
      } else if ((t == 305 || t == 306) && open && group) {
        if (t == 306) cabinetState();
        ++inner;
      } else if (t == 217 && inner) {
        --inner;
      } else if ((t == 303 || t == 307) && !inner && open == (t == 303 ? 302 : 306)) {
        open = 0;
      } else {
        throw Bad("tag " + std::to_string(t) + " out of its place in a list", at);
      }
    }
  }

  std::vector<uint8_t> b_;
  size_t pos_ = 0;
};

void Put16(std::string& s, uint16_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, uint16_t(v & 0xFFFF));
  Put16(s, uint16_t(v >> 16));
}

// The answer: each plant at the top of a floor and the first wall, replaced by itself moved
// `dx` plan units east; then the end and the data block.
std::string Answer(const Exchange& x, uint32_t plugInID, float dx) {
  std::string s;
  Put32(s, plugInID);
  Put32(s, uint32_t(x.version));
  Put16(s, 2);
  bool wall = false;
  for (const TopObject& o : x.tops) {
    const bool moved = o.type == 28 || (o.type == 12 && !wall);
    if (!moved) continue;
    if (o.type == 12) wall = true;
    std::vector<uint8_t> record(x.bytes().begin() + long(o.start), x.bytes().begin() + long(o.end));
    for (size_t at : o.xs) {
      float f;
      std::memcpy(&f, &record[at - o.start], 4);
      f += dx;
      std::memcpy(&record[at - o.start], &f, 4);
    }
    Put16(s, 309);
    Put32(s, o.id);
    s.append(record.begin(), record.end());
  }
  Put16(s, 500);
  Put16(s, 600);
  Put32(s, 5);
  s += "guide";
  Put16(s, 601);
  return s;
}

}  // namespace

int main() {
  uint32_t id = 0;
  std::string appID;
  {
    std::ifstream mode("mode");
    mode >> id >> appID;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !id || appID.empty()) return 2;
  const std::string path = std::string(runtime) + "/com.zelkoworks.casavelt/" + appID + "/data.qxf";
  std::vector<uint8_t> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  Exchange x(bytes);
  std::ofstream report("report");
  const char* member = "AddkitClosingUpdate";
  try {
    x.read();
    if (!(x.planScale > 0)) throw Bad("no plan scale", 0);
    report << "ok " << x.objects << " " << x.types.size() << "\n";
    for (int t : x.types) report << t << "\n";
    // One metre east, in plan units.
    const float dx = float(39.37 * 72.0 / x.planScale);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Answer(x, id, dx);
  } catch (const Bad& e) {
    report << "bad " << e.at << " " << e.what() << "\n";
    member = "AddkitClosingNoUpdate";
  }
  report.close();
  std::ostringstream signal;
  signal << "gdbus emit --session --object-path /org/example/guide --signal com.zelkoworks." << member
         << " \"{'AuxDictAddkitIDKey': <int32 " << id << ">, 'AuxDictUserIDKey': <uint32 $(id -u)>, "
         << "'AuxDictDocumentIDKey': <uint32 " << x.docID << ">}\" > /dev/null";
  return std::system(signal.str().c_str()) == 0 ? 0 : 3;
}
