/*
 * Turns JSON template files into node trees in two stages. Load runs a Parser under the cache
 * mutex; it checks a file and its includes, gathers the errors in a list, and caches an error-free
 * result by resource root and path. Build then walks that read-only result without the lock and
 * makes fresh nodes and components, so one parse can serve many trees. Instantiate runs both
 * stages, while Preload stops after the first. A failure in either stage is logged and gives null,
 * with the text copied to the caller's error string if there is one.
 */
#include "engine/resources/template.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/resources/json_record.hpp"
#include "engine/resources/json_source.hpp"
#include "engine/resources/resources.hpp"

namespace engine {
namespace {

using nlohmann::json;

struct ParsedTemplate;

// How deep nodes may nest, counting those of included templates: far beyond any screen we build, and
// shallow enough that building (and destroying) the tree cannot run out of stack.
constexpr int kMaxTreeDepth = 64;

struct ParsedComponent {
  std::string type;
  bool enabled = true;
  // What is left after "type", "enabled" and unknown names are taken out; keys starting with '_'
  // are passed on as well.
  json properties = json::object();
};

// One node as the file describes it; only the keys that were given are set.
struct ParsedNode {
  // An unset field leaves the node alone, so a node that includes a template overrides just the
  // settings it names.
  std::optional<std::string> name;
  std::optional<bool> active;
  std::optional<Vec2> anchorMin, anchorMax, pivot, pos, size;
  std::optional<std::array<float, 4>> stretch;  // left, bottom, right, top margins
  std::optional<Vec3> scale;
  std::optional<float> rotation;
  std::vector<ParsedComponent> components;
  std::vector<ParsedNode> children;
  // Shared with the cache, so clearing the cache does not pull it away from a template that
  // includes it.
  std::shared_ptr<const ParsedTemplate> nested;  // "template": the included template, already checked
};

struct ParsedTemplate {
  std::string path;
  ParsedNode root;
  int height = 1;  // levels of nodes from the root down, included templates counted
};

struct Cache {
  std::mutex mutex;
  // Only templates that parsed without errors are stored, so a broken file is read again on the
  // next request.
  std::map<std::string, std::shared_ptr<const ParsedTemplate>> parsed;
  size_t parseCount = 0;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

std::string CacheKey(std::string_view path) {
  // The root is part of the key, so after SetRoot the same path is not answered with a template
  // from the old folder.
  return Resources::Root().string() + "|" + std::string(path);
}

std::string FileName(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Accepts integers and decimals; on any other type `out` keeps its old value.
bool ReadFloat(const json& j, float& out) {
  if (!j.is_number()) return false;
  out = static_cast<float>(j.get<double>());
  return true;
}

// When the second element is not a number, `out.x` has already been overwritten, so callers must
// not use `out` after a failure.
bool ReadVec2(const json& j, Vec2& out) {
  if (!j.is_array() || j.size() != 2) return false;
  return ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y);
}

// Reads one template file; nested templates are parsed (or taken from the cache) on the way.
class Parser {
 public:
  // file_, depth_ and height_ describe a single file, so each include gets a Parser of its own;
  // the cache and the stack of open files are shared between them.
  Parser(Cache& cache, std::vector<std::string>& stack) : cache_(cache), stack_(stack) {}

  // The caller must hold the cache mutex. Includes come back here through an inner Parser without
  // locking, because a std::mutex cannot be locked twice by one thread.
  std::shared_ptr<const ParsedTemplate> Parse(const std::string& path, std::vector<std::string>& errors) {
    auto key = CacheKey(path);
    if (auto it = cache_.parsed.find(key); it != cache_.parsed.end()) return it->second;

    auto text = Resources::LoadText(path);
    if (!text) {
      errors.push_back(path + ": no such template");
      return nullptr;
    }
    // Counts files whose text was read, even if the JSON then proves bad; cache hits and missing
    // files do not count.
    ++cache_.parseCount;
    std::string unreadable;
    auto doc = TryParseJson(*text, unreadable);
    if (!doc) {
      bool syntax = unreadable.rfind("not valid JSON", 0) == 0;
      errors.push_back(path + (syntax ? ": " : ": not read: ") + unreadable);
      return nullptr;
    }
    auto result = std::make_shared<ParsedTemplate>();
    result->path = path;
    file_ = path;
    stack_.push_back(path);
    size_t before = errors.size();
    ParseNode(*doc, FileName(path), result->root, errors);
    stack_.pop_back();
    // Parsing goes on after an error so that one run reports many, but a single one rejects the
    // whole file. Included templates that parsed well stay cached.
    if (errors.size() != before) return nullptr;
    result->height = height_;
    // Done before caching, so an included root has a name even when neither file gives one.
    if (!result->root.name) result->root.name = FileName(path);
    cache_.parsed[key] = result;
    return result;
  }

 private:
  void Error(std::vector<std::string>& errors, const std::string& nodePath, const std::string& what) {
    errors.push_back(file_ + ": node '" + nodePath + "': " + what);
  }

  void ParseNode(const json& j, const std::string& nodePathIn, ParsedNode& out,
                 std::vector<std::string>& errors) {
    // The destructor lowers the depth on the early returns too, so siblings start from the right
    // level. The root is read at depth 1.
    struct Level {  // this node's depth in the file, while it is read
      int& depth;
      explicit Level(int& d) : depth(++d) {}
      ~Level() { --depth; }
    } level(depth_);
    height_ = std::max(height_, depth_);
    std::string nodePath = nodePathIn;
    if (!j.is_object()) {
      Error(errors, nodePath, "a node must be an object {...}, not " + std::string(j.type_name()));
      return;
    }
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        Error(errors, nodePath, "\"name\" must be a non-empty text");
      } else {
        out.name = it->get<std::string>();
        // The root keeps the file name in messages until a name is given; below, the name is the path.
        size_t slash = nodePath.rfind('/');
        // "Main/children[0]" with the name "Title" becomes "Main/Title"; a root path has no slash
        // and is replaced whole.
        nodePath = (slash == std::string::npos ? "" : nodePath.substr(0, slash + 1)) + *out.name;
      }
    }
    // A missing key leaves the field unset without a message; a malformed value is reported and
    // the field stays unset.
    auto vec2 = [&](const char* key, std::optional<Vec2>& field) {
      auto it = j.find(key);
      if (it == j.end()) return;
      Vec2 v;
      if (!ReadVec2(*it, v))
        Error(errors, nodePath, std::string("\"") + key + "\" must be [x, y], not " + it->dump());
      else
        field = v;
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      static const char* const kKnown[] = {"name",    "active",   "anchor",     "anchorMin", "anchorMax",
                                           "pivot",   "pos",      "size",       "scale",     "rotation",
                                           "stretch", "template", "components", "children"};
      bool known = false;
      for (const char* k : kKnown) known = known || key == k;
      // An unknown key is a warning and does not reject the file; a leading '_' silences it, which
      // leaves room for notes in the JSON.
      if (!known && !key.empty() && key[0] != '_')
        Log::Warning(file_ + ": node '" + nodePath + "': unknown key \"" + key + "\" is ignored");
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean())
        Error(errors, nodePath, "\"active\" must be true or false");
      else
        out.active = it->get<bool>();
    }
    std::optional<Vec2> anchor;
    vec2("anchor", anchor);
    // Sets both corners first, so that anchorMin or anchorMax, read next, can still replace one of
    // them.
    if (anchor) out.anchorMin = out.anchorMax = anchor;
    vec2("anchorMin", out.anchorMin);
    vec2("anchorMax", out.anchorMax);
    vec2("pivot", out.pivot);
    vec2("pos", out.pos);
    vec2("size", out.size);
    if (auto it = j.find("stretch"); it != j.end()) {
      std::array<float, 4> m{0, 0, 0, 0};
      // A boolean is valid either way: true means zero margins on all four sides, false leaves
      // stretch unset.
      bool ok = it->is_boolean();
      if (ok && it->get<bool>()) out.stretch = m;
      if (it->is_array() && it->size() == 4) {
        ok = true;
        for (size_t i = 0; i < 4; ++i) ok = ok && ReadFloat((*it)[i], m[i]);
        if (ok) out.stretch = m;
      }
      if (!ok) Error(errors, nodePath, "\"stretch\" must be true or [left, bottom, right, top]");
    }
    if (auto it = j.find("scale"); it != j.end()) {
      float s = 1;
      Vec2 v2;
      if (ReadFloat(*it, s)) {
        // A single number scales x and y and keeps z at 1, so 2 gives (2, 2, 1).
        out.scale = Vec3{s, s, 1};
      } else if (ReadVec2(*it, v2)) {
        out.scale = Vec3{v2.x, v2.y, 1};
      } else if (it->is_array() && it->size() == 3 && ReadFloat((*it)[0], v2.x) &&
                 ReadFloat((*it)[1], v2.y) && ReadFloat((*it)[2], s)) {
        out.scale = Vec3{v2.x, v2.y, s};
      } else {
        Error(errors, nodePath, "\"scale\" must be a number, [x, y] or [x, y, z]");
      }
    }
    if (auto it = j.find("rotation"); it != j.end()) {
      float r = 0;
      if (!ReadFloat(*it, r))
        Error(errors, nodePath, "\"rotation\" must be a number of degrees");
      else
        out.rotation = r;
    }
    if (auto it = j.find("template"); it != j.end()) ParseInclude(*it, nodePath, out, errors);
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        Error(errors, nodePath, "\"components\" must be an array");
      } else {
        for (size_t i = 0; i < it->size(); ++i) ParseComponent((*it)[i], nodePath, i, out, errors);
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        Error(errors, nodePath, "\"children\" must be an array");
      } else {
        // Sized up front so each child is filled in place, and its index matches its place in the
        // file.
        out.children.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
          const json& c = (*it)[i];
          // Until the child's own name is read, it is known by its place.
          std::string childPath = nodePath + "/" + "children[" + std::to_string(i) + "]";
          ParseNode(c, childPath, out.children[i], errors);
        }
      }
    }
  }

  void ParseComponent(const json& c, const std::string& nodePath, size_t index, ParsedNode& out,
                      std::vector<std::string>& errors) {
    std::string where = "components[" + std::to_string(index) + "]";
    if (!c.is_object()) {
      Error(errors, nodePath, where + " must be an object with a \"type\"");
      return;
    }
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) {
      Error(errors, nodePath, where + " has no \"type\" text");
      return;
    }
    ParsedComponent pc;
    pc.type = type->get<std::string>();
    // Types are checked while parsing, so a misspelt one fails in Preload too, before any node is
    // built.
    const ClassInfo* info = ClassRegistry::Get().Find(pc.type);
    if (!info) {
      Error(errors, nodePath, "unknown component type '" + pc.type + "'");
      return;
    }
    if (!info->createComponent) {
      Error(errors, nodePath, "'" + pc.type + "' is not a component that a template can create");
      return;
    }
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled") {
        if (!it->is_boolean())
          Error(errors, nodePath, where + " (" + pc.type + "): \"enabled\" must be true or false");
        else
          pc.enabled = it->get<bool>();
        continue;
      }
      if (!it.key().empty() && it.key()[0] != '_' && !info->HasProperty(it.key())) {
        Log::Warning(file_ + ": node '" + nodePath + "': " + where + " (" + pc.type +
                     "): unknown property \"" + it.key() + "\" is ignored");
        continue;
      }
      pc.properties[it.key()] = it.value();
    }
    out.components.push_back(std::move(pc));
  }

  void ParseInclude(const json& ref, const std::string& nodePath, ParsedNode& out,
                    std::vector<std::string>& errors) {
    if (!ref.is_string() || ref.get_ref<const std::string&>().empty()) {
      Error(errors, nodePath, "\"template\" must be a resource path such as \"UI/Cell\"");
      return;
    }
    std::string path = ref.get<std::string>();
    // stack_ lists the files being read, outermost first. If A includes B and B includes A, the
    // stack is A, B and the message shows "A -> B -> A". This must come before the inner Parse: an
    // unfinished template is not in the cache yet, so the recursion would not end. Including one
    // template twice side by side is fine, as its entry is popped after each read.
    for (size_t i = 0; i < stack_.size(); ++i) {
      if (stack_[i] != path) continue;
      std::string chain;
      for (size_t k = i; k < stack_.size(); ++k) chain += stack_[k] + " -> ";
      Error(errors, nodePath, "the template '" + path + "' includes itself (" + chain + path + ")");
      return;
    }
    // Needed besides the height check below: a chain of files whose roots just include the next
    // one stays at height 1, yet each link makes the parser recurse deeper.
    if (stack_.size() >= static_cast<size_t>(kMaxTreeDepth)) {
      Error(errors, nodePath,
            "included templates nest deeper than " + std::to_string(kMaxTreeDepth) + " levels ('" + path +
                "')");
      return;
    }
    Parser inner(cache_, stack_);
    std::vector<std::string> innerErrors;
    out.nested = inner.Parse(path, innerErrors);
    if (!out.nested) {
      // The inner messages go first, then one for this node, so the log leads from the cause out
      // to the file that was asked for.
      for (auto& e : innerErrors) errors.push_back(e);
      Error(errors, nodePath, "the included template '" + path + "' could not be loaded");
      return;
    }
    // This node is the included template's root.
    int reach = depth_ + out.nested->height - 1;
    // The including node and the included root share one level, hence the minus one: a node at
    // depth 3 including a template of height 4 reaches level 6. Checked here because a cached
    // template knows its own height but not where it is placed.
    if (reach > kMaxTreeDepth) {
      Error(
          errors, nodePath,
          "the template '" + path + "' nests deeper than " + std::to_string(kMaxTreeDepth) + " levels here");
      return;
    }
    height_ = std::max(height_, reach);
  }

  Cache& cache_;
  std::vector<std::string>& stack_;
  std::string file_;
  int depth_ = 0;   // of the node being read, in this file
  int height_ = 0;  // the deepest level reached so far, included templates counted
};

// Builds the tree of a checked template. Components get their properties before the tree is attached
// anywhere, so nothing has woken yet.
std::unique_ptr<Node> Build(const ParsedNode& p, const std::string& file, const std::string& parentPath,
                            std::string& error) {
  std::unique_ptr<Node> node;
  if (p.nested) {
    // The included root is built complete, with its own settings, components and children. The
    // steps below then override the settings given here and append this node's components and
    // children after the included ones.
    node = Build(p.nested->root, p.nested->path, parentPath, error);
    if (!node) return nullptr;
  } else {
    node = std::make_unique<Node>(p.name.value_or("Node"));
  }
  if (p.name) node->SetName(*p.name);
  std::string nodePath = parentPath.empty() ? node->name() : parentPath + "/" + node->name();

  if (p.active) node->SetActive(*p.active);
  if (p.anchorMin) node->SetAnchorMin(*p.anchorMin);
  if (p.anchorMax) node->SetAnchorMax(*p.anchorMax);
  if (p.pivot) node->SetPivot(*p.pivot);
  // Comes after the pivot, which it reads, and before pos and size, which may override it. Margins
  // [10, 20, 30, 40] with pivot (0.5, 0.5) give offsets (10, 20) and (-30, -40), a size delta of
  // (-40, -60) and a position of (-10, -10).
  if (p.stretch) {
    const auto& m = *p.stretch;
    node->SetAnchors({0, 0}, {1, 1});
    Vec2 offsetMin{m[0], m[1]}, offsetMax{-m[2], -m[3]};
    Vec2 sizeDelta = offsetMax - offsetMin;
    node->SetSizeDelta(sizeDelta);
    node->SetAnchoredPosition(offsetMin + sizeDelta * node->pivot());
  }
  if (p.pos) node->SetAnchoredPosition(*p.pos);
  if (p.size) node->SetSizeDelta(*p.size);
  if (p.scale) node->SetLocalScale(*p.scale);
  if (p.rotation) {
    // Keeps the x and y angles, which may come from an included root, and replaces z alone.
    Vec3 e = node->localEulerAngles();
    node->SetLocalEulerAngles({e.x, e.y, *p.rotation});
  }

  for (const auto& pc : p.components) {
    auto component = ClassRegistry::Get().CreateComponent(pc.type);
    if (!component) {
      error = file + ": node '" + nodePath + "': the component '" + pc.type + "' could not be created";
      return nullptr;
    }
    Component* c = node->AddComponent(std::move(component));
    c->SetEnabled(pc.enabled);
    ScopedJsonSource source(file + ": " + nodePath + " (" + pc.type + ")");
    // An exception from a bad property value becomes an error text here; returning null then
    // destroys the partly built tree through its unique_ptr.
    try {
      c->Load(pc.properties);
    } catch (const std::exception& e) {
      error = file + ": node '" + nodePath + "': the properties of '" + pc.type +
              "' could not be read: " + e.what();
      return nullptr;
    }
  }
  for (const auto& child : p.children) {
    auto built = Build(child, file, nodePath, error);
    if (!built) return nullptr;
    // A child is attached once its whole subtree is built, and siblings keep the order of the
    // file.
    node->AddChild(std::move(built));
  }
  return node;
}

std::shared_ptr<const ParsedTemplate> Load(std::string_view path, std::string* error) {
  auto& cache = TheCache();
  std::vector<std::string> errors;
  std::shared_ptr<const ParsedTemplate> parsed;
  {
    // Held for the whole parse, file reading included, so two threads asking for the same new
    // template parse it once. It is released before logging and building.
    std::lock_guard lock(cache.mutex);
    std::vector<std::string> stack;
    Parser parser(cache, stack);
    parsed = parser.Parse(std::string(path), errors);
  }
  if (!parsed) {
    std::string all;
    // Each error gets its own log line, while the caller receives them all joined by line breaks.
    for (auto& e : errors) {
      Log::Error("load error: " + e);
      if (!all.empty()) all += "\n";
      all += e;
    }
    if (error) *error = all;
  }
  return parsed;
}

}  // namespace

// Returns a detached tree owned by the caller. `parsed` keeps the template alive during Build,
// even if another thread clears the cache meanwhile; `error` is left untouched on success.
std::unique_ptr<Node> TemplateLoader::Instantiate(std::string_view path, std::string* error) {
  auto parsed = Load(path, error);
  if (!parsed) return nullptr;
  std::string failure;
  auto node = Build(parsed->root, parsed->path, "", failure);
  if (!node) {
    Log::Error("load error: " + failure);
    if (error) *error = failure;
  }
  return node;
}

// Creates no components, so a property value that a component's Load rejects shows up only in
// Instantiate.
bool TemplateLoader::Preload(std::string_view path, std::string* error) {
  return Load(path, error) != nullptr;
}

void TemplateLoader::ClearCache() {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  // Drops the cache's references only; a build in progress holds its own. The parse count carries
  // on.
  cache.parsed.clear();
}

size_t TemplateLoader::ParseCount() {
  auto& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  return cache.parseCount;
}

}  // namespace engine
