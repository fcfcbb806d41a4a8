/*
 * Turns font names into face ids, and face ids with a pixel size into metrics, advances and glyph
 * bitmaps. A name goes through Resolve, which finds and opens a font on first use and remembers
 * the answer; the id it returns is an index into faces_ and is what the measuring calls take. Each
 * face has one TTF_Font whose size is switched on demand, so a measuring call goes through Sized
 * before it asks SDL_ttf anything that depends on size. Reset drops the whole instance, after
 * which earlier ids are void.
 */
#include "engine/render/font_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/core/log.hpp"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 loses a few bytes while parsing its configuration files (FcInitLoadConfigAndFonts);
// that is not ours to fix, so sanitizer builds tell LeakSanitizer to let it pass. Any program linking
// the fonts gets this; add further suppressions here rather than defining the hook a second time.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

namespace engine {
namespace {

std::unique_ptr<FontLibrary>& Slot() {
  static std::unique_ptr<FontLibrary> instance;
  return instance;
}
// Both counters live outside the instance so that they keep rising across Reset; starting again at
// zero could make a stale value look current.
int gGeneration = 0;
int gEpoch = 0;

// The size at which faces are opened, before Sized sets the one really wanted.
constexpr int kProbeSize = 16;

struct BuiltIn {
  const char* name;
  const char* family;
  const char* style;
  const char* debianFile;
};
constexpr BuiltIn kBuiltIns[] = {
    {"serif", "Noto Serif CJK SC", "Regular", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"},
    {"sans", "Noto Sans CJK SC", "Regular", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"},
    {"serif-bold", "Noto Serif CJK SC", "Bold", "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"},
    {"sans-bold", "Noto Sans CJK SC", "Bold", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
};

// Packs face, size and code point into 16, 16 and 32 bits, so no two glyphs share a key: face 1,
// size 32, 'A' (0x41) gives 0x0001002000000041.
uint64_t GlyphKey(int face, int size, char32_t cp) {
  return (static_cast<uint64_t>(face & 0xFFFF) << 48) | (static_cast<uint64_t>(size & 0xFFFF) << 32) |
         static_cast<uint64_t>(cp);
}

std::string FaceFamily(TTF_Font* font) {
  // SDL_ttf may return null here, which std::string must not be built from.
  const char* f = TTF_FontFaceFamilyName(font);
  return f ? f : "";
}

// fontconfig's best match for a family and style, if it really is that family.
std::optional<FontLocation> MatchFontconfig(const std::string& family, const std::string& style,
                                            bool anyFamily) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!style.empty()) FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FontLocation> found;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    // FcFontMatch returns the nearest font even when the wanted family is not installed, so the
    // result is accepted only if its own names agree. With anyFamily the nearest font is just what
    // is wanted.
    bool familyOk = anyFamily;
    FcChar8* fam = nullptr;
    std::string firstFamily;
    // A font can carry several family names, for instance one per language; a match on one of them
    // is enough.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      if (i == 0) firstFamily = reinterpret_cast<const char*>(fam);
      if (family == reinterpret_cast<const char*>(fam)) familyOk = true;
    }
    FcChar8* st = nullptr;
    bool styleOk = anyFamily || style.empty();
    for (int i = 0; !styleOk && FcPatternGetString(match, FC_STYLE, i, &st) == FcResultMatch; ++i)
      if (style == reinterpret_cast<const char*>(st)) styleOk = true;
    // The strings belong to the match pattern, so they are copied into the FontLocation before the
    // pattern is destroyed.
    if (familyOk && styleOk)
      found = FontLocation{reinterpret_cast<const char*>(file), index, anyFamily ? firstFamily : family};
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

// Creates the library on first use and again after a Reset, so a reference must not be kept across
// Reset.
FontLibrary& FontLibrary::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new FontLibrary());
  return *slot;
}

void FontLibrary::Reset() {
  Slot().reset();
  ++gGeneration;
  ++gEpoch;
}

int FontLibrary::generation() {
  return gGeneration;
}

int FontLibrary::epoch() {
  return gEpoch;
}

FontLibrary::FontLibrary() {
  // TTF_Quit is left to whoever started SDL_ttf: the destructor calls it only if this constructor
  // did the start. After a failed start the object still exists, but opening fonts fails.
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      Log::Errorf("fonts: SDL_ttf cannot start: {}", TTF_GetError());
    } else {
      ttfInitByUs_ = true;
    }
  }
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
  for (auto& f : faces_)
    if (f.font) TTF_CloseFont(f.font);
  faces_.clear();
  if (ttfInitByUs_) TTF_Quit();
}

std::optional<FontLocation> FontLibrary::FindFaceInFile(const std::filesystem::path& file,
                                                        const std::string& family, long firstTry) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  // This is a static method and may run before an instance has started SDL_ttf.
  if (!TTF_WasInit() && TTF_Init() != 0) return std::nullopt;
  auto check = [&](long index) -> std::optional<FontLocation> {
    TTF_Font* font = TTF_OpenFontIndex(file.string().c_str(), kProbeSize, index);
    if (!font) return std::nullopt;
    std::string fam = FaceFamily(font);
    TTF_CloseFont(font);
    if (fam == family) return FontLocation{file, index, fam};
    return std::nullopt;
  };
  // The likely index goes first, which spares opening the other faces. If it misses, face 0 is
  // opened to learn the face count and the rest are tried in order: with firstTry 2 and four faces
  // the order is 2, 0, 1, 3.
  if (auto hit = check(firstTry)) return hit;
  TTF_Font* first = TTF_OpenFontIndex(file.string().c_str(), kProbeSize, 0);
  if (!first) return std::nullopt;
  long faces = std::max(1L, TTF_FontFaces(first));
  TTF_CloseFont(first);
  for (long i = 0; i < faces; ++i)
    if (i != firstTry)
      if (auto hit = check(i)) return hit;
  return std::nullopt;
}

// Style is compared only in the fontconfig step. The fallback files are matched by family alone,
// so the caller has to list files that already have the wanted style.
std::optional<FontLocation> FontLibrary::Discover(const std::string& family, const std::string& style,
                                                  const std::vector<std::filesystem::path>& fallbackFiles) {
  if (auto fc = MatchFontconfig(family, style, false)) {
    // fontconfig's index is usually right; the family name of the face is what decides.
    if (auto face = FindFaceInFile(fc->file, family, fc->faceIndex)) return face;
  }
  for (auto& file : fallbackFiles)
    if (auto face = FindFaceInFile(file, family)) return face;
  return std::nullopt;
}

int FontLibrary::OpenFace(const FontLocation& location) {
  // A face already open is reused, so two names for the same file and index share one id and its
  // cached metrics. Faces are only ever appended, which keeps ids valid until Reset.
  for (size_t i = 0; i < faces_.size(); ++i)
    if (faces_[i].location.file == location.file && faces_[i].location.faceIndex == location.faceIndex)
      return static_cast<int>(i);
  TTF_Font* font = TTF_OpenFontIndex(location.file.string().c_str(), kProbeSize, location.faceIndex);
  if (!font) {
    Log::Errorf("fonts: cannot open face {} of '{}': {}", location.faceIndex, location.file.string(),
                TTF_GetError());
    return -1;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  FontLocation loc = location;
  // Register leaves the family empty, so it is read from the font itself.
  if (loc.family.empty()) loc.family = FaceFamily(font);
  faces_.push_back({loc, font, kProbeSize});
  return static_cast<int>(faces_.size() - 1);
}

bool FontLibrary::Register(const std::string& name, const std::filesystem::path& file, long faceIndex) {
  int face = OpenFace({file, faceIndex, {}});
  // A file that fails to open leaves the name's earlier face in place.
  if (face < 0) return false;
  auto it = names_.find(name);
  // Registering the same face again changes nothing for texts, so it does not make them lay out
  // again.
  if (it == names_.end() || it->second != face) ++gGeneration;
  names_[name] = face;
  fallbacks_.clear();  // a name that fell back before may now exist
  Log::Infof("fonts: '{}' is {} (face {} of '{}')", name, faces_[face].location.family, faceIndex,
             file.string());
  return true;
}

int FontLibrary::FindBuiltIn(const std::string& name) {
  for (auto& b : kBuiltIns) {
    if (name != b.name) continue;
    // Each built-in is searched for once per instance. A success is in names_ and Resolve finds it
    // there, so coming here a second time means that the search failed; the flag is set before
    // searching so that failures count too.
    if (builtInTried_[name]) return -1;
    builtInTried_[name] = true;
    auto loc = Discover(b.family, b.style, {b.debianFile});
    if (!loc) {
      Log::Warningf("fonts: '{}' ({} {}) is not installed (Debian package fonts-noto-cjk)", name, b.family,
                    b.style);
      return -1;
    }
    int face = OpenFace(*loc);
    if (face >= 0) {
      names_[name] = face;
      Log::Infof("fonts: '{}' is {} (face {} of '{}')", name, loc->family, loc->faceIndex,
                 loc->file.string());
    }
    return face;
  }
  return -1;
}

int FontLibrary::Resolve(std::string_view nameView) {
  std::string name(nameView);
  if (name.empty()) name = "sans";
  // Registered names come before the built-in search, so Register can replace "sans" or "serif".
  if (auto it = names_.find(name); it != names_.end()) return it->second;
  if (auto it = fallbacks_.find(name); it != fallbacks_.end()) return it->second;
  if (int face = FindBuiltIn(name); face >= 0) return face;

  // Fallbacks: a bold name to its regular one, then sans, serif and the system's default font.
  int face = -1;
  std::string via;
  std::vector<std::string> chain;
  // "title-bold" tries "title", then "sans", then "serif". The length test keeps a bare "-bold"
  // from yielding an empty name.
  if (name.size() > 5 && name.ends_with("-bold")) chain.push_back(name.substr(0, name.size() - 5));
  chain.push_back("sans");
  chain.push_back("serif");
  for (auto& candidate : chain) {
    // The name itself has just failed above.
    if (candidate == name) continue;
    if (auto it = names_.find(candidate); it != names_.end()) {
      face = it->second;
    } else {
      face = FindBuiltIn(candidate);
    }
    if (face >= 0) {
      via = candidate;
      break;
    }
  }
  if (face < 0) {
    if (auto loc = MatchFontconfig("sans-serif", "", true)) {
      face = OpenFace(*loc);
      via = "the system default";
    }
  }
  if (face >= 0) {
    Log::Warningf("fonts: no font named '{}'; drawing it with {} ({})", name, via,
                  faces_[face].location.family);
  } else {
    Log::Errorf("fonts: no font named '{}' and no fallback font at all; its texts are not drawn", name);
  }
  // Even -1 is stored, so neither the search nor the log line repeats with every text; Register
  // clears the map.
  fallbacks_[name] = face;
  return face;
}

std::string FontLibrary::FamilyOf(int face) const {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return {};
  return faces_[face].location.family;
}

std::optional<FontLocation> FontLibrary::LocationOf(int face) const {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return std::nullopt;
  return faces_[face].location;
}

TTF_Font* FontLibrary::Sized(int face, int size) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
  Face& f = faces_[face];
  size = std::clamp(size, 1, 4096);
  // All sizes of a face share this font, so the returned pointer has the requested size only until
  // the next call for the same face with another size. f.size is updated only on success, so a
  // failed change is tried again.
  if (f.size != size) {
    if (TTF_SetFontSize(f.font, size) != 0) {
      Log::Errorf("fonts: cannot set {} to {} px: {}", f.location.family, size, TTF_GetError());
      return nullptr;
    }
    f.size = size;
  }
  return f.font;
}

FontMetrics FontLibrary::Metrics(int face, int size) {
  // Metrics do not depend on a character; the code point bits are just a constant, and metrics_ is
  // a map of its own.
  uint64_t key = GlyphKey(face, size, 0xFFFFFFFFu);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  FontMetrics m;
  if (TTF_Font* font = Sized(face, size)) {
    m.ascent = TTF_FontAscent(font);
    // SDL_ttf reports the descent as negative below the baseline: ascent 28 and descent -8 give a
    // height of 36.
    m.descent = -TTF_FontDescent(font);
    m.height = m.ascent + m.descent;
    m.lineSkip = TTF_FontLineSkip(font);
  }
  metrics_[key] = m;
  return m;
}

float FontLibrary::Advance(int face, int size, char32_t cp) {
  uint64_t key = GlyphKey(face, size, cp);
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  float advance = 0;
  if (TTF_Font* font = Sized(face, size)) {
    int minx, maxx, miny, maxy, adv = 0;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) == 0)
      advance = static_cast<float>(adv);
  }
  // A failed lookup is cached as 0 as well, so it is not asked again.
  advances_[key] = advance;
  return advance;
}

bool FontLibrary::HasGlyph(int face, char32_t cp) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return false;
  // Coverage is the same at every size, so the face is asked without going through Sized.
  return TTF_GlyphIsProvided32(faces_[face].font, static_cast<Uint32>(cp)) != 0;
}

GlyphBitmap FontLibrary::Rasterize(int face, int size, char32_t cp) {
  GlyphBitmap out;
  // Set before the early returns, so that a space without a picture still moves the pen.
  out.advance = Advance(face, size, cp);
  // Needed even after Advance, which may have answered from its cache and left the font at another
  // size.
  TTF_Font* font = Sized(face, size);
  if (!font) return out;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &adv) != 0) return out;
  if (maxx <= minx || maxy <= miny) return out;  // no ink
  SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
  if (!s) return out;
  // The scan below reads alpha from the top byte of 32-bit pixels, which holds only for this
  // format.
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = c;
    if (!s) return out;
  }
  // The ink's bounding box in the surface.
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are pitch bytes apart, which can be more than width times four.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  SDL_UnlockSurface(s);
  // The box starts inverted, so x1 is still -1 when no pixel had any alpha.
  if (x1 < 0) {
    SDL_FreeSurface(s);
    return out;
  }
  // From here the caller owns the surface; the earlier returns leave it null.
  out.surface = s;
  out.x = x0;
  out.y = y0;
  // Both edges are inclusive: ink from column 2 to 9 is 8 wide.
  out.width = x1 - x0 + 1;
  out.height = y1 - y0 + 1;
  // The ink's corner sits where FreeType put the bitmap: minx right of the pen, maxy above the baseline.
  // A bitmap whose edge row or column stayed blank shifts the ink inwards by that much.
  int xstart = minx < 0 ? -minx : 0;  // SDL_ttf moves the pen right when a glyph reaches left of it
  // With minx -2 the pen sits at column 2, so ink starting at column 0 gets left -2; with minx 3
  // and ink at column 3, left is 3.
  out.left = x0 - xstart;
  out.top = maxy;
  return out;
}

}  // namespace engine
