#pragma once
// The fonts the game draws with, by name, found at run time.
//
// Built-in names: "serif" (Noto Serif CJK SC, the idiom characters), "sans" (Noto Sans CJK SC, the UI),
// "serif-bold" and "sans-bold". Each is looked up through fontconfig by family and style, then at the
// Debian paths of fonts-noto-cjk; inside a .ttc collection the face whose family is the SC one is picked.
// Register() adds or replaces a name. A name that cannot be found is logged once and falls back to "sans",
// then "serif", then the system's default sans-serif font.
//
// Sizes are in pixels (canvas units). Metrics are cached per face, size and code point; the library works
// without a renderer (layout needs it alone), the glyph pictures are kept by each renderer's GlyphAtlas.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

struct FontLocation {
  std::filesystem::path file;
  long faceIndex = 0;
  std::string family;  // as the face reports it
};

struct FontMetrics {
  int ascent = 0;   // above the baseline
  int descent = 0;  // below the baseline, positive
  int height = 0;   // ascent + descent
  int lineSkip = 0;
};

// A glyph picture rasterised white on transparent, cropped to its ink. left/top place its top-left corner
// from the pen position on the baseline (top upwards).
struct GlyphBitmap {
  SDL_Surface* surface = nullptr;           // ARGB8888, owned by the caller (SDL_FreeSurface)
  int x = 0, y = 0, width = 0, height = 0;  // the ink inside the surface
  int left = 0, top = 0;
  float advance = 0;
};

class FontLibrary {
 public:
  static FontLibrary& Instance();
  // Closes every font and forgets registrations (tests); the built-in names are found again on use.
  static void Reset();

  ~FontLibrary();

  // Adds or replaces a name for a font file and a face in it. False (and an error log) when the file
  // cannot be opened as a font.
  bool Register(const std::string& name, const std::filesystem::path& file, long faceIndex = 0);
  bool IsRegistered(std::string_view name) const { return names_.count(std::string(name)) > 0; }

  // The face id for a name, after fallbacks; -1 when no font at all can be found.
  int Resolve(std::string_view name);
  // The family of a face ("Noto Serif CJK SC").
  std::string FamilyOf(int face) const;
  std::optional<FontLocation> LocationOf(int face) const;

  FontMetrics Metrics(int face, int size);
  float Advance(int face, int size, char32_t codePoint);
  bool HasGlyph(int face, char32_t codePoint);
  // Rasterises one glyph; surface null for a glyph without ink (space) or on failure.
  GlyphBitmap Rasterize(int face, int size, char32_t codePoint);

  // Finds a font family: fontconfig first, then the given files (a .ttc is searched for the family).
  static std::optional<FontLocation> Discover(const std::string& family, const std::string& style,
                                              const std::vector<std::filesystem::path>& fallbackFiles);
  // The face of `file` whose family is `family` (trying indices in a collection), or nothing.
  static std::optional<FontLocation> FindFaceInFile(const std::filesystem::path& file,
                                                    const std::string& family, long firstTry = 0);

  // Bumped whenever a name changes its face (texts lay out again), and on Reset.
  static int generation();
  // Bumped on Reset only: face ids from before mean nothing any more (glyph atlases start over).
  static int epoch();

 private:
  struct Face {
    FontLocation location;
    TTF_Font* font = nullptr;
    int size = 0;
  };
  FontLibrary();
  int OpenFace(const FontLocation& location);
  TTF_Font* Sized(int face, int size);
  int FindBuiltIn(const std::string& name);

  std::vector<Face> faces_;
  std::map<std::string, int> names_;          // registered or found
  std::map<std::string, int> fallbacks_;      // names already resolved to a fallback (logged once)
  std::map<std::string, bool> builtInTried_;  // built-in names looked for
  std::unordered_map<uint64_t, float> advances_;
  std::unordered_map<uint64_t, FontMetrics> metrics_;
  bool ttfInitByUs_ = false;
};

}  // namespace engine
