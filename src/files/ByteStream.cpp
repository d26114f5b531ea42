// The byte stream: bounds-checked reads from the input buffer or scrap, appends to the output
// buffer or scrap, the fixed-order number primitives and whole-file loading and atomic writing.
#include "files/ByteStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "files/DocStateBlock.h"
#include "files/FileTags.h"
#include "model/Records.h"
#include "platform/FileIO.h"

// The one stream state every routine here shares: whether reads and writes go to the scrap or to
// the input and output buffers, their positions, and sticky read and write error flags.
ByteStreamState gStream;

void ResetByteStream() {
  // The scrap is freed before the state is reset, since overwriting the state alone would drop the
  // pointer without freeing it.
  FreeScrap();
  gStream = ByteStreamState{};
}

// ---- Raw routines ----

// The destination keeps what it held.
static bool ShortRead(void*, uint32_t) {
  // Setting readError makes every later nonzero read fail at once (see ReadSome), so a cut input
  // stops all field reads after the first one that breaks off.
  gStream.readError = true;
  return false;
}

// Reads n bytes from the scrap while useScrap is set, otherwise from the input buffer; a null dest
// only advances. On failure the position stays put. For example, with length 10, position 8 and n
// 4, 4 > 2 fails and the position remains 8.
bool ReadSome(void* dest, uint32_t n) {
  // A zero-length read succeeds even after an error, because this test comes before the
  // sticky-error test.
  if (n == 0) return true;
  if (gStream.readError) return ShortRead(dest, n);
  if (gStream.useScrap) {
    // The test is written as a subtraction after checking index <= length, so index + n can never
    // wrap around in uint32_t.
    if (!gStream.privateScrap || gStream.scrapIndex > gStream.scrapLength ||
        n > gStream.scrapLength - gStream.scrapIndex)
      return ShortRead(dest, n);
    if (dest) memcpy(dest, gStream.privateScrap + gStream.scrapIndex, n);
    gStream.scrapIndex += n;
    return true;
  }
  const uint32_t len = GetLength();
  if (gStream.inDataBufferPos > len || n > len - gStream.inDataBufferPos) return ShortRead(dest, n);
  if (dest) memcpy(dest, gStream.inDataBuffer.data() + gStream.inDataBufferPos, n);
  gStream.inDataBufferPos += n;
  return true;
}

bool SkipSome(uint32_t n) { return ReadSome(nullptr, n); }

// Like ReadSome, but returns a pointer into the live buffer instead of copying. The pointer is
// left dangling by a later scrap write that reallocates, or by replacing or releasing the input
// buffer.
const uint8_t* TakeSomeChecked(uint32_t n) {
  if (gStream.readError) return nullptr;
  if (gStream.useScrap) {
    if (!gStream.privateScrap || gStream.scrapIndex > gStream.scrapLength ||
        n > gStream.scrapLength - gStream.scrapIndex) {
      gStream.readError = true;
      return nullptr;
    }
    const uint8_t* p = gStream.privateScrap + gStream.scrapIndex;
    gStream.scrapIndex += n;
    return p;
  }
  const uint32_t len = GetLength();
  if (gStream.inDataBufferPos > len || n > len - gStream.inDataBufferPos) {
    gStream.readError = true;
    return nullptr;
  }
  const uint8_t* p = gStream.inDataBuffer.data() + gStream.inDataBufferPos;
  gStream.inDataBufferPos += n;
  return p;
}

// Uses the same bounds as TakeSomeChecked but neither advances nor sets readError, so a failed
// peek leaves the stream usable. The LOGFONT reader relies on this to choose its path.
const uint8_t* PeekSomeChecked(uint32_t n) {
  if (gStream.readError) return nullptr;
  if (gStream.useScrap) {
    if (!gStream.privateScrap || gStream.scrapIndex > gStream.scrapLength ||
        n > gStream.scrapLength - gStream.scrapIndex)
      return nullptr;
    return gStream.privateScrap + gStream.scrapIndex;
  }
  const uint32_t len = GetLength();
  if (gStream.inDataBufferPos > len || n > len - gStream.inDataBufferPos) return nullptr;
  return gStream.inDataBuffer.data() + gStream.inDataBufferPos;
}

void FieldWriter::Flush() {
  // Pending bytes go through WriteSome, so they land in the scrap or the output buffer just as
  // direct writes do.
  if (end_ != buf_) WriteSome(buf_, Pending());
  end_ = buf_;
}

// The scrap grows to exactly the size it needs on each append. On overflow or a failed realloc the
// whole scrap is freed and writeError is set.
void WriteSome(const void* src, uint32_t n) {
  if (n == 0) return;
  if (gStream.useScrap) {
    if (gStream.scrapIndex > UINT32_MAX - n) {
      FreeScrap();
      gStream.writeError = true;
      return;
    }
    const uint32_t need = gStream.scrapIndex + n;
    if (need > gStream.scrapLength) {
      auto* grown = static_cast<uint8_t*>(realloc(gStream.privateScrap, need));
      if (!grown) {
        FreeScrap();
        gStream.writeError = true;
        return;
      }
      // Newly gained room is zeroed before the copy, so any gap between the old length and
      // scrapIndex reads back as zeros.
      memset(grown + gStream.scrapLength, 0, need - gStream.scrapLength);
      gStream.privateScrap = grown;
      gStream.scrapLength = need;
    }
    memcpy(gStream.privateScrap + gStream.scrapIndex, src, n);
    gStream.scrapIndex += n;
    return;
  }
  const auto* p = static_cast<const uint8_t*>(src);
  gStream.outDataBuffer.insert(gStream.outDataBuffer.end(), p, p + n);
  // A piece small enough to stay in the caches until it is handed to the file; the digest
  // takes smaller ones, while they are in the nearest, and what is left before a piece goes.
  constexpr size_t kSpillPiece = size_t(1) << 20;
  constexpr size_t kDigestPiece = size_t(64) << 10;
  // `held` counts only bytes still in the buffer. Bytes already passed to the file are counted in
  // outHandedOn.
  const size_t held = gStream.outDataBuffer.size();
  // The digest is fed each time 64 KiB have piled up undigested, while those bytes are still
  // recent.
  if (gStream.outDigest && held - gStream.outDigested >= kDigestPiece) DigestHeldOutput();
  if (gStream.outSpill && held >= kSpillPiece) {
    // Whatever is undigested must be fed before the buffer is cleared, or the digest would miss
    // those bytes.
    DigestHeldOutput();
    gStream.outSpill->append(gStream.outDataBuffer.data(), held);
    // outHandedOn keeps digest offsets absolute across spills. After a first spill of 1,048,600
    // bytes, the next digested byte is reported at 1,048,600 + outDigested.
    gStream.outHandedOn += held;
    gStream.outDataBuffer.clear();
    gStream.outDigested = 0;
  }
}

// Feeds only the tail not yet digested, with its offset in the whole output (handed-on bytes plus
// position in the buffer), then marks the whole buffer digested.
void DigestHeldOutput() {
  std::vector<uint8_t>& held = gStream.outDataBuffer;
  if (!gStream.outDigest || gStream.outDigested >= held.size()) return;
  gStream.outDigest->take(held.data() + gStream.outDigested, gStream.outHandedOn + gStream.outDigested,
                          held.size() - gStream.outDigested);
  gStream.outDigested = held.size();
}

// Load caps files at UINT32_MAX - 1 bytes and SetInputBuffer refuses UINT32_MAX or more, so this
// cast keeps the full length.
uint32_t GetLength() { return static_cast<uint32_t>(gStream.inDataBuffer.size()); }

// This is the input-buffer position only, even while the scrap is in use.
uint32_t GetMark() { return gStream.inDataBufferPos; }

// Clamps to zero when the position is at or past the end, so the subtraction never wraps.
uint32_t GetRemaining() {
  if (gStream.useScrap)
    return gStream.scrapIndex < gStream.scrapLength ? gStream.scrapLength - gStream.scrapIndex : 0;
  const uint32_t len = GetLength();
  return gStream.inDataBufferPos < len ? len - gStream.inDataBufferPos : 0;
}

// A sticky read error counts as the end, so loops over records stop after any short read.
bool StreamAtEnd() { return gStream.readError || GetRemaining() == 0; }

// ---- Primitives ----

static uint16_t LoadBE16(const uint8_t* b) { return static_cast<uint16_t>((b[0] << 8) | b[1]); }
// The "Std" loads and stores take the low byte first (little-endian); the plain ones take the high
// byte first.
static uint16_t LoadLE16(const uint8_t* b) { return static_cast<uint16_t>((b[1] << 8) | b[0]); }
static uint32_t LoadBE32(const uint8_t* b) {
  return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}
static uint32_t LoadLE32(const uint8_t* b) {
  return (uint32_t(b[3]) << 24) | (uint32_t(b[2]) << 16) | (uint32_t(b[1]) << 8) | uint32_t(b[0]);
}

static void AppendBE16(uint16_t v) {
  const uint8_t b[2] = {uint8_t(v >> 8), uint8_t(v)};
  WriteSome(b, 2);
}
static void AppendLE16(uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  WriteSome(b, 2);
}
static void AppendBE32(uint32_t v) {
  const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  WriteSome(b, 4);
}
static void AppendLE32(uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  WriteSome(b, 4);
}

// memcpy reinterprets the float's bits without breaking the aliasing rules.
static uint32_t FloatBits(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return u;
}
static float BitsFloat(uint32_t u) {
  float f;
  memcpy(&f, &u, 4);
  return f;
}

// A null target returns before reading, so no bytes are consumed. After a short read *v keeps its
// prior value.
void ReadShort(int16_t* v) {
  if (!v) return;
  uint8_t b[2];
  if (ReadSome(b, 2)) *v = static_cast<int16_t>(LoadBE16(b));
}
void ReadUShort(uint16_t* v) {
  if (!v) return;
  uint8_t b[2];
  if (ReadSome(b, 2)) *v = LoadBE16(b);
}
void ReadLong(int32_t* v) {
  if (!v) return;
  uint8_t b[4];
  if (ReadSome(b, 4)) *v = static_cast<int32_t>(LoadBE32(b));
}
void ReadULong(uint32_t* v) {
  if (!v) return;
  uint8_t b[4];
  if (ReadSome(b, 4)) *v = LoadBE32(b);
}
void ReadFloat(float* v) {
  if (!v) return;
  uint8_t b[4];
  if (ReadSome(b, 4)) *v = BitsFloat(LoadBE32(b));
}
// These little-endian readers behave like the big-endian ones above: a null target consumes
// nothing, and a short read leaves the target unchanged.
void ReadStdShort(int16_t* v) {
  if (!v) return;
  uint8_t b[2];
  if (ReadSome(b, 2)) *v = static_cast<int16_t>(LoadLE16(b));
}
void ReadStdUShort(uint16_t* v) {
  if (!v) return;
  uint8_t b[2];
  if (ReadSome(b, 2)) *v = LoadLE16(b);
}
void ReadStdLong(int32_t* v) {
  if (!v) return;
  uint8_t b[4];
  if (ReadSome(b, 4)) *v = static_cast<int32_t>(LoadLE32(b));
}
void ReadStdULong(uint32_t* v) {
  if (!v) return;
  uint8_t b[4];
  if (ReadSome(b, 4)) *v = LoadLE32(b);
}
void ReadStdFloat(float* v) {
  if (!v) return;
  uint8_t b[4];
  if (ReadSome(b, 4)) *v = BitsFloat(LoadLE32(b));
}

// The plain writers store big-endian and the "Std" writers store little-endian, matching the
// readers of the same names.
void WriteShort(int16_t v) { AppendBE16(static_cast<uint16_t>(v)); }
void WriteUShort(uint16_t v) { AppendBE16(v); }
void WriteLong(int32_t v) { AppendBE32(static_cast<uint32_t>(v)); }
void WriteULong(uint32_t v) { AppendBE32(v); }
void WriteFloat(float v) { AppendBE32(FloatBits(v)); }
void WriteStdShort(int16_t v) { AppendLE16(static_cast<uint16_t>(v)); }
void WriteStdUShort(uint16_t v) { AppendLE16(v); }
void WriteStdLong(int32_t v) { AppendLE32(static_cast<uint32_t>(v)); }
void WriteStdULong(uint32_t v) { AppendLE32(v); }
void WriteStdFloat(float v) { AppendLE32(FloatBits(v)); }

// Reverses the four bytes of a 32-bit pattern and then reinterprets the result, turning a float
// read in the opposite byte order into its value.
float SwapFloat(uint32_t bits) { return BitsFloat(__builtin_bswap32(bits)); }

void ReadColor(RGBColor* c) {
  // The three 16-bit channels are big-endian, in the order red, green, blue, six bytes in all.
  for (uint16_t* v : {&c->red, &c->green, &c->blue}) ReadUShort(v);
}
void WriteColor(const RGBColor& c) {
  for (uint16_t v : {c.red, c.green, c.blue}) WriteUShort(v);
}

// The record is little-endian: five 32-bit fields, eight single bytes, then the name field at its
// full size. With a 32-byte name, kFontBytes would be 20 + 8 + 32 = 60.
void ApplePortReadLOGFONT(LOGFONT* font) {
  if (!font) return;
  constexpr uint32_t kFontBytes = 5 * 4 + 8 + sizeof font->lfFaceName;
  if (PeekSome(kFontBytes)) {  // the whole record is there: taken at once
    TakenBytes f(TakeSome(kFontBytes));
    font->lfHeight = static_cast<int32_t>(f.StdULong());
    font->lfWidth = static_cast<int32_t>(f.StdULong());
    font->lfEscapement = static_cast<int32_t>(f.StdULong());
    font->lfOrientation = static_cast<int32_t>(f.StdULong());
    font->lfWeight = static_cast<int32_t>(f.StdULong());
    for (uint8_t* b : {&font->lfItalic, &font->lfUnderline, &font->lfStrikeOut, &font->lfCharSet,
                       &font->lfOutPrecision, &font->lfClipPrecision, &font->lfQuality,
                       &font->lfPitchAndFamily})
      *b = f.Byte();
    for (char& c : font->lfFaceName) c = static_cast<char>(f.Byte());
  } else {  // field by field, so a cut record stops where it breaks off
    // Once one of these reads comes up short, the sticky readError leaves every later field
    // unchanged.
    ReadStdLong(&font->lfHeight);
    ReadStdLong(&font->lfWidth);
    ReadStdLong(&font->lfEscapement);
    ReadStdLong(&font->lfOrientation);
    ReadStdLong(&font->lfWeight);
    ReadSome(&font->lfItalic, 1);
    ReadSome(&font->lfUnderline, 1);
    ReadSome(&font->lfStrikeOut, 1);
    ReadSome(&font->lfCharSet, 1);
    ReadSome(&font->lfOutPrecision, 1);
    ReadSome(&font->lfClipPrecision, 1);
    ReadSome(&font->lfQuality, 1);
    ReadSome(&font->lfPitchAndFamily, 1);
    ReadSome(font->lfFaceName, sizeof font->lfFaceName);
  }
  // The name's bytes stay as stored; only a name without any NUL is cut to terminate it.
  if (!memchr(font->lfFaceName, 0, sizeof font->lfFaceName)) font->lfFaceName[sizeof font->lfFaceName - 1] = 0;
}

// Writes the same layout and order that ApplePortReadLOGFONT reads, with the name always at its
// full field size.
void ApplePortWriteLOGFONT(const LOGFONT* font) {
  if (!font) return;
  WriteStdLong(font->lfHeight);
  WriteStdLong(font->lfWidth);
  WriteStdLong(font->lfEscapement);
  WriteStdLong(font->lfOrientation);
  WriteStdLong(font->lfWeight);
  WriteSome(&font->lfItalic, 1);
  WriteSome(&font->lfUnderline, 1);
  WriteSome(&font->lfStrikeOut, 1);
  WriteSome(&font->lfCharSet, 1);
  WriteSome(&font->lfOutPrecision, 1);
  WriteSome(&font->lfClipPrecision, 1);
  WriteSome(&font->lfQuality, 1);
  WriteSome(&font->lfPitchAndFamily, 1);
  WriteSome(font->lfFaceName, sizeof font->lfFaceName);
}

// Always consumes exactly n bytes, keeps at most fieldSize - 1 of them and terminates the field.
// For example, with fieldSize 8 and n 12 it keeps 7, skips 5 and sets field[7] = 0; with n 3 it
// keeps 3 and sets field[3] = 0.
bool ReadFixedString(char* field, size_t fieldSize, uint32_t n) {
  // With no field, the n bytes are only skipped, and the skip's result is returned.
  if (!field || fieldSize == 0) return SkipSome(n);
  const size_t keep = n < fieldSize - 1 ? n : fieldSize - 1;
  if (GetRemaining() < n || StreamFailed()) {
    SkipSome(n);  // sets the error
    memset(field, 0, fieldSize);
    return false;
  }
  ReadSome(field, static_cast<uint32_t>(keep));
  SkipSome(n - static_cast<uint32_t>(keep));
  field[keep] = 0;
  return true;
}

// ---- Loading a file whole ----

namespace {
// The last load or write problem is shared by all threads, while the per-load check state below is
// thread_local.
FileProblemReport sLastProblem;
// RunHeadCheck is passed as a plain function pointer, so Load hands it the caller's checks and
// collects their results through these variables.
thread_local InputHeadCheck sHeadCheck = nullptr;
thread_local HeadVerdict sHeadVerdict = HeadVerdict::kAccept;
thread_local InputClaimsCheck sClaimsCheck = nullptr;
thread_local bool sHeadSeen = false;      // the head check has accepted; the claims come next
thread_local bool sClaimsRefused = false;
thread_local uint32_t sClaimsBreak = 0;
thread_local std::vector<uint8_t> sHead;

// On its first call this saves up to kInputHeadBytes of the head and runs the head check. If a
// claims check exists and too few bytes of a longer file are at hand, it asks for
// kInputClaimsBytes. The claims check then runs on that call or the next one, and a refusal is
// recorded for Load.
HeadAnswer RunHeadCheck(const uint8_t* head, size_t size, uint64_t fileSize, size_t* wanted) {
  if (!sHeadSeen) {
    sHead.assign(head, head + std::min(size, kInputHeadBytes));
    sHeadVerdict = sHeadCheck ? sHeadCheck(head, size) : HeadVerdict::kAccept;
    if (sHeadVerdict != HeadVerdict::kAccept) return HeadAnswer::kRefuse;
    sHeadSeen = true;
    if (!sClaimsCheck) return HeadAnswer::kAccept;
    if (size < kInputClaimsBytes && size < fileSize) {
      *wanted = kInputClaimsBytes;
      return HeadAnswer::kMore;
    }
  }
  if (!sClaimsCheck || sClaimsCheck(head, size, fileSize, &sClaimsBreak)) return HeadAnswer::kAccept;
  sClaimsRefused = true;
  return HeadAnswer::kRefuse;
}

// Turns a platform failure into a user-facing problem. A refused header becomes kNotThisKind,
// which Load then refines.
FileProblem ProblemOf(FileFailure failure) {
  switch (failure) {
    case FileFailure::kNone: return FileProblem::kNone;
    case FileFailure::kNotFound: return FileProblem::kNotFound;
    case FileFailure::kNotAFile: return FileProblem::kNotAFile;
    case FileFailure::kPermissionDenied: return FileProblem::kPermissionDenied;
    case FileFailure::kTooLarge: return FileProblem::kTooLarge;
    case FileFailure::kRefusedHeader: return FileProblem::kNotThisKind;
    case FileFailure::kDiskFull: return FileProblem::kDiskFull;
    case FileFailure::kReadOnlyFile: return FileProblem::kReadOnlyFile;
    case FileFailure::kReadOnlyDisk: return FileProblem::kReadOnlyDisk;
    case FileFailure::kChangedMeanwhile: return FileProblem::kOther;  // the caller that checks asks
    case FileFailure::kOther: return FileProblem::kOther;
  }
  return FileProblem::kOther;
}

// The caller must supply four readable bytes at p.
int32_t LongAt(const uint8_t* p, bool littleEndian) {
  uint32_t v = littleEndian ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                            : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
  return static_cast<int32_t>(v);
}

// Returns false for most failures and for a claims refusal, which is reported as damage. A refused
// head still returns true with a noted problem and a buffer holding just the head.
bool Load(const char* path, InputHeadCheck check, InputClaimsCheck claims, const FileReadRules& rules) {
  // Releasing first means a failed load leaves no earlier input behind.
  ReleaseInputBuffer();
  sLastProblem = {};
  if (!path || !*path) {
    NoteFileProblem(FileProblem::kNotFound);
    return false;
  }
  // Read straight into the input buffer; its new room is left unfilled, the read fills it.
  FileBytes& data = gStream.inDataBuffer;
  sHeadCheck = check;
  sClaimsCheck = claims;
  sHeadVerdict = HeadVerdict::kAccept;
  sHeadSeen = sClaimsRefused = false;
  // The hook is passed only when some check exists. The size limit keeps GetLength's cast exact.
  const bool read = ReadFileAfterHead(path, data, kInputHeadBytes, check || claims ? RunHeadCheck : nullptr,
                                      size_t(UINT32_MAX) - 1, rules);
  // The hooks are cleared right after the read so they cannot leak into a later load on this
  // thread.
  sHeadCheck = nullptr;
  sClaimsCheck = nullptr;
  if (!read) {
    FileProblem problem = ProblemOf(LastFileFailure());
    // A claims refusal is reported as damage at the byte where the claims broke, not as the wrong
    // kind of file.
    if (problem == FileProblem::kNotThisKind && sClaimsRefused) {
      NoteFileProblem(FileProblem::kDamaged, sClaimsBreak);
      return false;
    }
    if (problem != FileProblem::kNotThisKind) {
      NoteFileProblem(problem);
      return false;
    }
    // The head check's own verdict tells "not a design" apart from "a version not supported".
    if (sHeadVerdict == HeadVerdict::kVersionNotSupported) problem = FileProblem::kVersionNotSupported;
    NoteFileProblem(problem);
    // Only the head is kept: the reader refuses it as it refuses any version it does not read.
    data.assign(sHead.begin(), sHead.end());
  }
  gStream.hasInDataBuffer = true;
  return true;
}
}  // namespace

FileProblemReport LastFileProblem() { return sLastProblem; }

// `writing` returns to its default here; the writers set it after calling this.
void NoteFileProblem(FileProblem problem, uint32_t byte) { sLastProblem = {problem, byte}; }

void NoteInputDamaged() {
  // Only the first problem is kept, located at the current input position.
  if (sLastProblem.problem == FileProblem::kNone) NoteFileProblem(FileProblem::kDamaged, GetMark());
}

// The `writing` flag chooses wording about folders and write permission instead of wording about
// reading.
std::string FileProblemText(const FileProblemReport& report) {
  switch (report.problem) {
    case FileProblem::kNone: return {};
    case FileProblem::kNotFound:
      return report.writing ? "The folder could not be found." : "The file could not be found.";
    case FileProblem::kNotAFile:
      return report.writing ? "A folder or other item of that name is in the way." : "The item is not a file.";
    case FileProblem::kPermissionDenied:
      return report.writing ? "You do not have permission to write there."
                            : "You do not have permission to read the file.";
    case FileProblem::kTooLarge: return "The file is too large.";
    case FileProblem::kNotThisKind: return "The file is not a design.";
    case FileProblem::kVersionNotSupported: return "The file was made by a version that is not supported.";
    case FileProblem::kDamaged: return "The file is damaged at byte " + std::to_string(report.byte) + ".";
    case FileProblem::kDiskFull: return "The disk is full.";
    case FileProblem::kReadOnlyFile: return "The file is read-only.";
    case FileProblem::kReadOnlyDisk: return "The disk is read-only.";
    case FileProblem::kOther: return "The file could not be read or written.";
  }
  return {};
}

// Reads a version from the first four bytes in the given order. For example, an unlisted 20040
// gives kVersionNotSupported, while 42 gives kNotThisKind.
HeadVerdict CheckVersionHead(const uint8_t* head, size_t size, std::initializer_list<int32_t> versions,
                             bool littleEndian) {
  if (!head || size < 4) return HeadVerdict::kNotThisKind;
  const int32_t v = LongAt(head, littleEndian);
  for (int32_t accepted : versions)
    if (v == accepted) return HeadVerdict::kAccept;
  // Our versions are four- and five-digit numbers; anything else is no file of ours.
  return v >= 1000 && v <= 99999 ? HeadVerdict::kVersionNotSupported : HeadVerdict::kNotThisKind;
}

// Works like CheckVersionHead with a big-endian version, but accepts whatever IsDesignFileVersion
// accepts.
HeadVerdict CheckDesignFileHead(const uint8_t* head, size_t size) {
  if (!head || size < 4) return HeadVerdict::kNotThisKind;
  const int32_t v = LongAt(head, false);
  if (IsDesignFileVersion(v)) return HeadVerdict::kAccept;
  return v >= 1000 && v <= 99999 ? HeadVerdict::kVersionNotSupported : HeadVerdict::kNotThisKind;
}

// Checks that the first record after the header, the framing Long and the state block is one that
// opens a stream, and for a layer that the next record is too. On refusal *at names the byte where
// the check broke.
bool CheckDesignStreamClaims(const uint8_t* head, size_t size, uint64_t fileSize, uint32_t* at) {
  if (!head || size < 6) {
    *at = uint32_t(size);
    return false;
  }
  // Header (version, platform), the framing Long, then the block the version names.
  const uint32_t block = DocStateBlockLengthForVersion(LongAt(head, false));
  if (block == 0) {
    *at = 0;
    return false;
  }
  // A tag must lie within both the file and the bytes read. Otherwise the break is placed at the
  // smallest of file size, bytes read and p.
  auto tagAt = [&](uint64_t p, int16_t* tag) {
    if (p + 2 > fileSize || p + 2 > size) {
      *at = uint32_t(std::min<uint64_t>(std::min<uint64_t>(fileSize, size), p));
      return false;
    }
    *tag = static_cast<int16_t>(head[p] << 8 | head[p + 1]);
    return true;
  };
  auto opensStream = [](int16_t tag) { return tag == kTagLayer || tag == kTagObject || tag == kTagObjectsEnd; };
  // The reader passes over tags it does not know (and brackets with nothing to close), so a
  // few may stand before a record; a cabinet bracket carries a state and is no such tag.
  constexpr int kPassedOver = 16;
  // Walks two-byte tags from *p and leaves *p on the opening tag. It allows up to 16 passed-over
  // tags, so a record in the seventeenth position is still found. Any break after a skip is placed
  // at the first tag walked.
  auto nextRecord = [&](uint64_t* p, int16_t* tag) {
    const uint64_t first = *p;
    for (int skipped = 0;; ++skipped, *p += 2) {
      if (!tagAt(*p, tag)) {
        if (skipped) *at = uint32_t(first);
        return false;
      }
      if (opensStream(*tag)) return true;
      if (*tag == kTagCabinetBegin || skipped == kPassedOver) {
        *at = uint32_t(first);
        return false;
      }
    }
  };
  // With a 100-byte block, the first tag stands at 6 + 4 + 100 = 110.
  uint64_t p = 6 + 4 + uint64_t(block);
  int16_t tag = 0;
  if (!nextRecord(&p, &tag)) return false;
  // An object or objects-end record needs no further check.
  if (tag != kTagLayer) return true;
  // A layer record: its name, two flags and its height; then the next record.
  p += 2 + sizeof(Layer::name) + 2 + 4;
  return nextRecord(&p, &tag);
}

bool LoadInputFile(const char* path, InputHeadCheck check, InputClaimsCheck claims) {
  // Default read rules.
  return Load(path, check, claims, FileReadRules());
}

bool LoadPrivateInputFile(const char* path, InputHeadCheck check, InputClaimsCheck claims) {
  // These rules turn off followLinks and set mustBeOwnedByUser; otherwise the load is the same as
  // LoadInputFile.
  FileReadRules rules;
  rules.followLinks = false;
  rules.mustBeOwnedByUser = true;
  return Load(path, check, claims, rules);
}

// Copies the data. A null pointer, a zero size or a size of UINT32_MAX or more leaves an empty
// buffer that is still marked present.
void SetInputBuffer(const void* data, size_t n) {
  ReleaseInputBuffer();
  if (n >= UINT32_MAX) n = 0;
  const auto* p = static_cast<const uint8_t*>(data);
  if (p && n) gStream.inDataBuffer.assign(p, p + n);
  gStream.hasInDataBuffer = true;
}

void ReleaseInputBuffer() {
  // The room goes back: a kept buffer is long out of the caches by the next read, and the system
  // fills fresh pages faster than a copy overwrites cold ones.
  FileBytes().swap(gStream.inDataBuffer);
  // Position and read error are reset too, so the next input starts clean.
  gStream.hasInDataBuffer = false;
  gStream.inDataBufferPos = 0;
  gStream.readError = false;
}

// ---- Writing a file in one call ----

void BeginOutputBuffer() {
  // The buffer keeps the room of earlier writes: a design written again fills it without regrowth.
  gStream.outDataBuffer.clear();
  gStream.hasOutDataBuffer = true;
  // Clearing writeError here keeps an earlier failure from being blamed on this output.
  gStream.writeError = false;
  gStream.outHandedOn = 0;
  gStream.outDigested = 0;
}

// Writes the whole held output in one call. The `writing` flag makes FileProblemText choose
// wording for writing.
bool WriteOutputFile(const char* path, bool durable, const ReplaceCheck& mayReplace) {
  sLastProblem = {};
  if (!path || !*path) {
    NoteFileProblem(FileProblem::kNotFound);
    return false;
  }
  if (WriteFileAtomically(path, gStream.outDataBuffer.data(), gStream.outDataBuffer.size(), durable, mayReplace))
    return true;
  NoteFileProblem(ProblemOf(LastFileFailure()));
  sLastProblem.writing = true;
  return false;
}

// The write callback produces output through WriteSome. While the file is open, each piece of 1
// MiB or more is spilled to it, and the rest is appended before the commit. If the file cannot be
// begun, the callback still runs and its output is dropped.
bool WriteOutputFileStreamed(const char* path, bool durable, void (*write)()) {
  sLastProblem = {};
  BeginOutputBuffer();
  const bool named = path && *path;
  AtomicFileWrite file;
  const bool begun = named && file.begin(path, durable);
  if (begun) gStream.outSpill = &file;
  write();
  // The spill pointer aims at a local object, so it is cleared before that object goes out of
  // scope.
  gStream.outSpill = nullptr;
  bool written = false;
  if (begun) {
    file.append(gStream.outDataBuffer.data(), gStream.outDataBuffer.size());
    written = file.commit();
  }
  // The buffer is released whether or not the file was written.
  ReleaseOutputBuffer();
  if (written) return true;
  if (!named) {
    NoteFileProblem(FileProblem::kNotFound);
    return false;
  }
  NoteFileProblem(ProblemOf(LastFileFailure()));
  sLastProblem.writing = true;
  return false;
}

void ReleaseOutputBuffer() {
  // The room is kept for the next write (every edit writes a snapshot of the whole design),
  // unless it is far beyond what designs take.
  constexpr size_t kKeptRoom = size_t(256) << 20;
  // Above 256 MiB of capacity the room is freed; below that the buffer is only cleared and keeps
  // its capacity.
  if (gStream.outDataBuffer.capacity() > kKeptRoom) std::vector<uint8_t>().swap(gStream.outDataBuffer);
  else gStream.outDataBuffer.clear();
  gStream.hasOutDataBuffer = false;
  gStream.outHandedOn = 0;
  gStream.outDigested = 0;
}

// ---- The scrap ----

void BeginScrapWrite() {
  // Any earlier scrap is freed, so writes start from an empty scrap at length zero.
  FreeScrap();
  gStream.useScrap = true;
  gStream.scrapIndex = 0;
  gStream.writeError = false;
}

// Keeps the scrap's bytes and reads them from the start. readError is shared with the input
// buffer, so clearing it here clears it for both.
void BeginScrapRead() {
  gStream.useScrap = true;
  gStream.scrapIndex = 0;
  gStream.readError = false;
}

// The scrap's memory stays allocated until FreeScrap; later reads and writes go back to the
// buffers.
void EndScrap() { gStream.useScrap = false; }

// Leaves the scrap empty: null pointer, zero length and zero position.
void FreeScrap() {
  free(gStream.privateScrap);
  gStream.privateScrap = nullptr;
  gStream.scrapLength = 0;
  gStream.scrapIndex = 0;
}
