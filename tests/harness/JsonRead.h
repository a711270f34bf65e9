// Reading the JSON files the library writes (nlohmann::json): every field a
// test reads goes through Field or Array, so that a field that is missing or
// of another type is a failed check naming it, and the test goes on with an
// empty value, instead of an exception or an assertion that ends the macro.
#ifndef DRAWLIST_JSON_READ_H
#define DRAWLIST_JSON_READ_H

#include "TestHarness.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>

namespace dltest {

/// One step into a JSON value: a key of an object or an index of an array.
struct TJsonStep {
   std::string key;
   long index = -1;
   TJsonStep(const char *k) : key(k) {}
   TJsonStep(const std::string &k) : key(k) {}
   TJsonStep(int i) : index(i) {}
};

/// The value at `path` in `j`, or nullptr (with a failed check naming the
/// path, at `file`:`line`) when a step is missing.
inline const nlohmann::json *JsonAt(const nlohmann::json &j, std::initializer_list<TJsonStep> path, const char *file,
                                    int line)
{
   const nlohmann::json *at = &j;
   std::string where;
   for (const TJsonStep &s : path) {
      where += s.index < 0 ? "[\"" + s.key + "\"]" : "[" + std::to_string(s.index) + "]";
      const bool found = s.index < 0 ? at->is_object() && at->contains(s.key)
                                     : at->is_array() && size_t(s.index) < at->size();
      if (!found) {
         Report(false, file, line, "JSON field " + where + " is missing");
         return nullptr;
      }
      at = s.index < 0 ? &(*at)[s.key] : &(*at)[size_t(s.index)];
   }
   return at;
}

/// The value at `path` as a T, or T{} with a failed check when it is missing or
/// of another type.
template <class T>
T JsonField(const nlohmann::json &j, std::initializer_list<TJsonStep> path, const char *file, int line)
{
   const nlohmann::json *at = JsonAt(j, path, file, line);
   if (!at)
      return T{};
   try {
      return at->get<T>();
   } catch (const nlohmann::json::exception &e) {
      Report(false, file, line, std::string("JSON field of another type: ") + e.what());
      return T{};
   }
}

/// The array at `path`, or an empty one with a failed check when it is missing
/// or no array.
inline const nlohmann::json &JsonArray(const nlohmann::json &j, std::initializer_list<TJsonStep> path,
                                       const char *file, int line)
{
   static const nlohmann::json empty = nlohmann::json::array();
   const nlohmann::json *at = JsonAt(j, path, file, line);
   if (at && !at->is_array())
      Report(false, file, line, "JSON field is " + std::string(at->type_name()) + ", not an array");
   return at && at->is_array() ? *at : empty;
}

/// A JSON file's contents; a failed check (and a null value) when it is
/// missing or not JSON.
inline nlohmann::json ReadJsonFile(const std::string &path, const char *file, int line)
{
   nlohmann::json j = nlohmann::json::parse(ReadFile(path), nullptr, false);
   if (j.is_discarded()) {
      Report(false, file, line, "cannot read " + path + " as JSON");
      return nlohmann::json();
   }
   return j;
}

} // namespace dltest

#define JSON_FIELD(T, j, ...) dltest::JsonField<T>(j, {__VA_ARGS__}, __FILE__, __LINE__)
#define JSON_ARRAY(j, ...) dltest::JsonArray(j, {__VA_ARGS__}, __FILE__, __LINE__)
#define READ_JSON(path) dltest::ReadJsonFile(path, __FILE__, __LINE__)

#endif
