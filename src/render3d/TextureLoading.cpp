// Design texture ids made into OpenGL textures, with the image fallbacks and converters.
#include "render3d/TextureLoading.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>

#include "model/CustomTextures.h"
#include "model/DocState.h"
#include "model/DocumentModel.h"
#include "model/Grouping.h"
#include "model/Records.h"
#include "model/Services.h"
#include "model/TextureIDs.h"
#include "model/TexturePaths.h"
#include "plandraw/PlatformAdapters.h"
#include "platform/ContentPaths.h"
#include "render3d/RenderPlaneObject.h"

namespace {

// Side of the square buffers that the converters without a size argument assume. For example,
// ConvertTextureToRGBA reads 256*256*3 = 196608 bytes and writes 262144.
constexpr int32_t kStockSide = 256;
// Largest image side the loader accepts for a texture (the image reader has its own memory
// limit; this keeps every size product below in range).
constexpr int32_t kMaxImageSide = 16384;

// Counts every FileExists call; only TextureFileLookups reads it, and nothing in this file resets
// it.
uint64_t sFileLookups = 0;

// Ids whose image was not found, for the design they were asked for.
struct MissingTextures {
  // Design the id set belongs to, compared against gCurDocument on each access.
  const void* design = nullptr;
  std::unordered_set<int32_t> ids;
};
// Every use of the missing list goes through here. When the current document changes, the list is
// emptied first, so ids that failed for one design are retried in another.
MissingTextures& Missing() {
  static MissingTextures missing;
  const void* design = gCurDocument;
  if (missing.design != design) {
    missing.ids.clear();
    missing.design = design;
  }
  return missing;
}

// Writes the resolved path into *resolved and reports whether ExistingFilePath found one
// (non-empty).
bool FileExists(const std::string& path, std::string* resolved) {
  ++sFileLookups;
  *resolved = ExistingFilePath(path);
  return !resolved->empty();
}

// Maps 0..1 to 0..255 by truncation: 0.5 gives 127.5, so 127; 1.2 clamps to 255. Negative values
// and NaN fail a > 0 and give 0.
uint8_t AlphaByte(float alpha) {
  const float a = 255.0f * alpha;
  if (!(a > 0)) return 0;
  return a >= 255 ? 255 : static_cast<uint8_t>(a);
}

// With both sides at most 16384, the largest RGBA product, 16384*16384*4 = 1073741824 bytes, stays
// in range for the size_t arithmetic used below.
bool SizeOK(int32_t width, int32_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide;
}

// Tests RGB only, ignoring alpha. Pure black is the key colour: SetTextureAlphaCustom changes only
// these pixels, and SetTextureColorCustom skips them.
bool IsBlack(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// Acts on the currently bound texture, so it must follow glBindTexture. Both filters are GL_LINEAR
// because only level 0 is uploaded; a mipmapping minification filter would leave the texture
// incomplete.
void SetRepeatLinearModulate() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Keeps a pixel-store alignment at 1 for its lifetime.
class AlignmentOne {
 public:
  // Saves the current value before setting 1. Tightly packed RGB rows are often not 4-byte
  // multiples: a width of 3 gives 9-byte rows.
  explicit AlignmentOne(GLenum which) : which_(which) {
    glGetIntegerv(which_, &saved_);
    glPixelStorei(which_, 1);
  }
  ~AlignmentOne() { glPixelStorei(which_, saved_); }
  // Not copyable, so the saved value is restored exactly once.
  AlignmentOne(const AlignmentOne&) = delete;
  AlignmentOne& operator=(const AlignmentOne&) = delete;

 private:
  GLenum which_;
  // GL's initial alignment, kept if the query writes nothing.
  GLint saved_ = 4;
};

}  // namespace

uint64_t TextureFileLookups() { return sFileLookups; }

void NoteMissingTexture(int32_t id) { Missing().ids.insert(id); }
// Lets ResidentTextureName skip the file search for an id that already failed in this design.
bool IsTextureKnownMissing(int32_t id) { return Missing().ids.count(id) != 0; }

// Clears the missing list even when no ids are given, so every failed texture is retried.
void DeleteCachedTextureImagesGL(const uint32_t* ids, int32_t count) {
  Missing().ids.clear();
  if (!ids || count < 1) return;
  std::vector<GLuint> names;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = static_cast<int32_t>(ids[i]);
    if (const uint32_t name = GLTextureNameForID(id)) {
      names.push_back(name);
      // The id is unmapped before deletion, so a later GLTextureNameToLoad generates a fresh name.
      SetGLTextureNameForID(id, 0);
    }
  }
  // glGetString returns null without a current context; the id mappings are cleared either way.
  if (!names.empty() && glGetString(GL_VERSION)) glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
}

// Reuses the recorded name while GL still knows it as a texture; otherwise it generates a name and
// records it for the id.
uint32_t GLTextureNameToLoad(int32_t id) {
  GLuint name = GLTextureNameForID(id);
  if (name && glIsTexture(name)) return name;
  glGenTextures(1, &name);
  SetGLTextureNameForID(id, name);
  return name;
}

// Uploads level 0 to the bound texture. Alignment 1 lets pixels be tightly packed rows of any
// width.
void UploadTextureImage(int32_t internalFormat, int32_t width, int32_t height, uint32_t format, const void* pixels) {
  AlignmentOne unpack(GL_UNPACK_ALIGNMENT);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
}

// Ids below 1 give 0. An existing name is returned without loading. Loading happens only when
// asked and the id is not known missing: stock ids go to LoadGLTexture, others to their custom
// path. The result is the name after that attempt, or 0.
uint32_t ResidentTextureName(int32_t id, bool load) {
  if (id < 1) return 0;
  const uint32_t name = GLTextureNameForID(id);
  if (name || !load || IsTextureKnownMissing(id)) return name;
  if (id < kFirstCustomTextureID) {
    LoadGLTexture(id);
  } else {
    const char* path = GetCustomTextureIDPath(id);
    if (path && path[0]) LoadGLCustomTexture(id, path);
  }
  return GLTextureNameForID(id);
}

// Tries the path as given (unless it is empty or Win32-style), then its file name in the local
// content folder, then the not-available image. The caller frees the result with FreeDIBImage.
DIBImage* LoadGLDIBImage(const char* path) {
  if (!path) return nullptr;
  std::string found;
  if (!(path[0] && !IsWin32Path(path) && FileExists(path, &found))) {
    const char* name = SetPathPtrToFilename(path);
    const std::string folder = LocalDomainContentPath();
    const bool inContent = name && name[0] && !folder.empty() && FileExists(folder + "/" + name, &found);
    if (!inContent) {
      const std::string na = NotAvailableImagePath();
      if (na.empty() || !FileExists(na, &found)) return nullptr;
    }
  }
  DIBImage* image = LoadDIBImageFile(found.c_str());
  // Images without pixels or outside SizeOK are refused, so every size product later stays in
  // range.
  if (image && (!image->pixels || !SizeOK(image->width, image->height))) {
    FreeDIBImage(image);
    return nullptr;
  }
  return image;
}

// Stock ids from 1 to kLastStockTextureID only, uploaded as RGB at the image's own size. Each
// failure is noted as missing, so it is not retried until the design changes or the cache is
// deleted.
bool LoadGLTexture(int32_t id) {
  if (id < 1 || id > kLastStockTextureID) return false;
  char name[kTexturePathSize] = {};
  GetTextureFileNameFromID(id, name, sizeof name);
  const std::string folder = LocalDomainTexturePath();
  if (!name[0] || folder.empty()) {
    NoteMissingTexture(id);
    return false;
  }
  const std::string path = folder + "/" + name;
  DIBImage* image = LoadGLDIBImage(path.c_str());
  if (!image) {
    NoteMissingTexture(id);
    return false;
  }
  // Binding comes first because both the upload and the parameters act on the bound texture.
  glBindTexture(GL_TEXTURE_2D, GLTextureNameToLoad(id));
  UploadTextureImage(3, image->width, image->height, GL_RGB, image->pixels);
  SetRepeatLinearModulate();
  FreeDIBImage(image);
  return true;
}

// Returns a new malloc'ed buffer the caller frees; the source is left unchanged. It returns null
// for bad sizes, a failed allocation or a non-zero gluScaleImage result. Both pack and unpack
// alignment are 1, since gluScaleImage reads and writes through the pixel-store state.
uint8_t* ScaleRGBAImage(const uint8_t* rgba, int32_t width, int32_t height, int32_t newWidth, int32_t newHeight) {
  if (!rgba || !SizeOK(width, height) || !SizeOK(newWidth, newHeight)) return nullptr;
  auto* out = static_cast<uint8_t*>(malloc(static_cast<size_t>(newWidth) * newHeight * 4));
  if (!out) return nullptr;
  AlignmentOne unpack(GL_UNPACK_ALIGNMENT);
  AlignmentOne pack(GL_PACK_ALIGNMENT);
  if (gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, rgba, newWidth, newHeight, GL_UNSIGNED_BYTE, out) != 0) {
    free(out);
    return nullptr;
  }
  return out;
}

// Makes opaque RGBA from the image's RGB and scales it to a kCustomTextureSide square when the
// size differs. The result is malloc'ed.
uint8_t* CustomTexturePixels(const DIBImage* image, bool keyed) {
  if (!image || !image->pixels || !SizeOK(image->width, image->height)) return nullptr;
  const int32_t w = image->width, h = image->height;
  uint8_t* rgba = ConvertTextureToRGBACustom(image->pixels, 1.0f, w, h);
  if (!rgba) return nullptr;
  if (w != kCustomTextureSide || h != kCustomTextureSide) {
    // The transparent border keeps keyed images from bleeding into their neighbours when
    // scaled; a plain material tiles without it (the border would open a seam at every repeat).
    if (keyed) FrameImage(rgba, w, h);
    uint8_t* scaled = ScaleRGBAImage(rgba, w, h, kCustomTextureSide, kCustomTextureSide);
    free(rgba);
    if (!scaled) return nullptr;
    rgba = scaled;
  }
  // Keying runs on the final pixels, so only pixels still exactly black after scaling become
  // transparent.
  if (keyed) SetTextureAlphaCustom(rgba, 0.0f, kCustomTextureSide, kCustomTextureSide);
  return rgba;
}

// The name is taken relative to the custom texture folder, or as given when that folder is empty.
// LoadCustomTextureAlpha decides whether black is keyed out.
bool LoadGLCustomTexture(int32_t id, const char* name) {
  if (id < kFirstCustomTextureID || !name || !name[0]) return false;
  const std::string folder = LocalDomainCustomTexturePath();
  const std::string path = (folder.empty() ? std::string() : folder + "/") + name;
  DIBImage* image = LoadGLDIBImage(path.c_str());
  if (!image) {
    NoteMissingTexture(id);
    return false;
  }
  uint8_t* rgba = CustomTexturePixels(image, LoadCustomTextureAlpha(id) != 0);
  FreeDIBImage(image);
  if (!rgba) return false;
  glBindTexture(GL_TEXTURE_2D, GLTextureNameToLoad(id));
  UploadTextureImage(4, kCustomTextureSide, kCustomTextureSide, GL_RGBA, rgba);
  SetRepeatLinearModulate();
  free(rgba);
  return true;
}

// Input is tightly packed RGB. Output is width*height*4 malloc'ed bytes with one alpha for all
// pixels: a 2x1 image reads 6 bytes and writes 8.
uint8_t* ConvertTextureToRGBACustom(const uint8_t* rgb, float alpha, int32_t width, int32_t height) {
  if (!rgb || !SizeOK(width, height)) return nullptr;
  const size_t count = static_cast<size_t>(width) * height;
  auto* out = static_cast<uint8_t*>(malloc(count * 4));
  if (!out) return nullptr;
  const uint8_t a = AlphaByte(alpha);
  for (size_t i = 0; i < count; ++i) {
    out[4 * i] = rgb[3 * i];
    out[4 * i + 1] = rgb[3 * i + 1];
    out[4 * i + 2] = rgb[3 * i + 2];
    out[4 * i + 3] = a;
  }
  return out;
}

uint8_t* ConvertTextureToRGBA(const uint8_t* rgb, float alpha) {
  return ConvertTextureToRGBACustom(rgb, alpha, kStockSide, kStockSide);
}

uint8_t* ConvertCustomTextureToRGBA(const uint8_t* rgb, float alpha, int32_t side) {
  return ConvertTextureToRGBACustom(rgb, alpha, side, side);
}

// Sets alpha only on pure-black pixels; alpha 0 makes them transparent and leaves the others
// unchanged.
void SetTextureAlphaCustom(uint8_t* rgba, float alpha, int32_t width, int32_t height) {
  if (!rgba || !SizeOK(width, height)) return;
  const uint8_t a = AlphaByte(alpha);
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i)
    if (IsBlack(rgba + 4 * i)) rgba[4 * i + 3] = a;
}

void SetTextureAlpha(uint8_t* rgba, float alpha) { SetTextureAlphaCustom(rgba, alpha, kStockSide, kStockSide); }

// Recolours each non-black pixel with the low byte of each channel: a red of 0x1234 writes 0x34,
// and 0xFFFF writes 0xFF. Alpha is kept.
void SetTextureColorCustom(uint8_t* rgba, const RGBColor& color, int32_t width, int32_t height) {
  if (!rgba || !SizeOK(width, height)) return;
  const size_t count = static_cast<size_t>(width) * height;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = rgba + 4 * i;
    if (IsBlack(p)) continue;
    p[0] = static_cast<uint8_t>(color.red & 0xFF);
    p[1] = static_cast<uint8_t>(color.green & 0xFF);
    p[2] = static_cast<uint8_t>(color.blue & 0xFF);
  }
}

void SetTextureColor(uint8_t* rgba, const RGBColor& color) { SetTextureColorCustom(rgba, color, kStockSide, kStockSide); }

// The red channel becomes alpha, then the colour is replaced, so red acts as a mask. For example,
// (200,10,10,255) with colour (0,0,255) becomes (0,0,255,200).
void SetCustomTextureAlpha(uint8_t* rgba, uint8_t red, uint8_t green, uint8_t blue, int32_t side) {
  if (!rgba || !SizeOK(side, side)) return;
  const size_t count = static_cast<size_t>(side) * side;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = rgba + 4 * i;
    p[3] = p[0];
    p[0] = red, p[1] = green, p[2] = blue;
  }
}

// Rounded luminance L is mapped to alpha = 4L - 765, clamped to 0..255. Only bright pixels show:
// L=191 gives -1, so 0; L=192 gives 3; L=255 gives 255. RGB is untouched.
void SetCustomTextureAverageAlpha(uint8_t* rgba, int32_t side) {
  if (!rgba || !SizeOK(side, side)) return;
  const size_t count = static_cast<size_t>(side) * side;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = rgba + 4 * i;
    const int L = static_cast<int>(0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2] + 0.5);
    const int a = 4 * L - 765;
    p[3] = static_cast<uint8_t>(a < 0 ? 0 : a > 255 ? 255 : a);
  }
}

// Zeroes all four channels of the one-pixel border: the top and bottom rows, then the first and
// last pixel of each middle row. With height 1, both row writes hit row 0.
void FrameImage(uint8_t* rgba, int32_t width, int32_t height) {
  if (!rgba || !SizeOK(width, height)) return;
  const size_t row = static_cast<size_t>(width) * 4;
  std::memset(rgba, 0, row);
  std::memset(rgba + row * (height - 1), 0, row);
  for (int32_t y = 1; y < height - 1; ++y) {
    std::memset(rgba + row * y, 0, 4);
    std::memset(rgba + row * y + row - 4, 0, 4);
  }
}

// Normalises in place and returns the same pointer. A zero vector divides by 1 and stays zero.
float* ReduceToUnit(float v[3]) {
  if (!v) return v;
  float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length == 0) length = 1;
  v[0] /= length, v[1] /= length, v[2] /= length;
  return v;
}

void AssignCabinetTextures(int32_t subtype, int32_t textureID, const ShortPoint* scale, const RGBColor* color,
                           Objex* object) {
  // The matching parts of the part's root are the ones that change.
  if (!scale || !color || !object || !CurDocState()) return;
  // The cabinet the part belongs to, not a user's group around it.
  Objex* root = GetOwnRootObject(object);
  // Nothing changes unless the root is a group or has the cabinet subtype.
  if (!root || !(root->type == kObjGroup || root->subtype == kSubCabinet)) return;
  auto isCabinetPart = [](int32_t s) { return (s >= 4020 && s <= 4027) || (s >= 4040 && s <= 4042); };
  for (Objex* child = root->firstChild; child; child = child->next) {
    // Only direct children of type kObjCabinet whose subtype equals the given one. A subtype
    // outside 4020..4027 and 4040..4042 matches nothing.
    if (child->type != kObjCabinet || !isCabinetPart(child->subtype) || child->subtype != subtype) continue;
    child->textureID1 = child->textureID2 = textureID;
    child->color1 = child->color2 = *color;
    child->textureScale1 = child->textureScale2 = *scale;
    // Both sides of every point get the same values as the part, so per-point and part-level
    // fields agree.
    for (Poinz* p = child->firstPoint; p; p = p->next)
      for (int side = 0; side < 2; ++side) {
        p->textureID[side] = textureID;
        p->color[side] = *color;
        p->textureScale[side] = *scale;
      }
    // The skirting is updated from the new fields before the part is re-rendered.
    Update3DFloorSkirting(child);
    ReRenderObject(child);
  }
}
