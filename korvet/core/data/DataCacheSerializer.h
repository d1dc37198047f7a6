#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace korvet {

// A record that cannot be turned into JSON or back: malformed text, a member of the wrong kind,
// an unregistered type tag, a dangling reference.
class DataCacheException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The JSON form of the data cache's records. Records give nlohmann to_json/from_json; members
// whose run-time type may differ from the declared one, and objects shared between members, go
// through the helpers below, which add the metadata members only where they are needed:
//   "$type"  the registered tag of a value whose run-time type is not its declared type;
//   "$id"    on the first of several writes of one shared object, "$ref" on the later ones.
// Only the closed set of types registered with RegisterType is ever built from a tag; any other
// tag is a decode error. Main thread only.
class DataCacheSerializer {
public:
    // ---- Whole documents ---------------------------------------------------------------------
    template <class T> static std::string ToJsonText(const T& value, bool prettyJson);  // throws DataCacheException
    template <class T> static T FromJsonText(std::string_view json);                    // throws DataCacheException
    static std::string ToPrettyJson(std::string_view json);                             // throws DataCacheException

    // ---- Polymorphic members -------------------------------------------------------------------
    // Registers Derived as a type that may stand where Base is declared, written with typeTag.
    // Called at start-up by the code that owns the types; never by static initialisers.
    template <class Base, class Derived> static void RegisterType(std::string typeTag);
    template <class Base> static nlohmann::json WritePolymorphic(const Base& value);
    template <class Base> static std::unique_ptr<Base> ReadPolymorphic(const nlohmann::json& json);
    template <class Base> static nlohmann::json WritePolymorphicList(const std::vector<std::unique_ptr<Base>>& values);
    template <class Base> static std::vector<std::unique_ptr<Base>> ReadPolymorphicList(const nlohmann::json& json);

    // ---- Shared objects ------------------------------------------------------------------------
    // Inside ToJsonText an object reached through several pointers is written once; null is null.
    template <class T> static nlohmann::json WriteShared(const std::shared_ptr<T>& value);
    template <class T> static std::shared_ptr<T> ReadShared(const nlohmann::json& json);

    static void ResetForTests(); // forgets every registered type

private:
    struct Kind {
        std::string tag;
        std::type_index type;
        std::function<nlohmann::json(const void*)> write;  // gets a const Base*
        std::function<void*(const nlohmann::json&)> read;  // returns a new Base* or throws
    };
    struct Kinds {
        std::vector<Kind> kinds;
    };

    static Kinds& KindsOf(std::type_index base);
    static const Kind* FindByType(std::type_index base, std::type_index type);
    static const Kind* FindByTag(std::type_index base, std::string_view tag);
    static std::string TypeName(const std::type_info& type);

    // Reference bookkeeping of one ToJsonText / FromJsonText call.
    enum class Pass { Count, Write, Read };
    struct Context;
    struct Scope {
        explicit Scope(Pass pass = Pass::Count);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::unique_ptr<Context> context;
        Context* previous;
    };
    static thread_local Context* currentContext; // of the innermost call on this thread
    static bool InScope();
    static Pass CurrentPass();
    static bool SawShared();
    static void BeginWritePass();
    static int CountReference(const void* object);                     // Count pass: number of sightings so far
    static int ReferenceCount(const void* object);                     // Write pass: sightings counted
    static const std::string* IdOf(const void* object);                // Write pass: id once assigned
    static std::string AssignId(const void* object);                   // Write pass
    static void RememberRead(const std::string& id, std::type_index type, std::shared_ptr<void> object);
    static std::shared_ptr<void> RecallRead(const std::string& id, std::type_index type); // throws

    template <class T> static nlohmann::json WriteValue(const T& value);
    template <class T> static std::unique_ptr<T> ReadValue(const nlohmann::json& json);
    [[noreturn]] static void Fail(const std::string& message);
};

// ---- Template bodies -----------------------------------------------------------------------------

template <class T>
std::string DataCacheSerializer::ToJsonText(const T& value, bool prettyJson)
{
    try {
        nlohmann::json document;
        {
            Scope scope;
            document = value;
            if (SawShared()) {
                BeginWritePass();
                document = value;
            }
        }
        return prettyJson ? document.dump(2) : document.dump();
    } catch (const DataCacheException&) {
        throw;
    } catch (const std::exception& e) {
        Fail(std::string("cannot write ") + TypeName(typeid(T)) + ": " + e.what());
    }
}

template <class T>
T DataCacheSerializer::FromJsonText(std::string_view json)
{
    try {
        const nlohmann::json document = nlohmann::json::parse(json.begin(), json.end());
        Scope scope(Pass::Read);
        return document.template get<T>();
    } catch (const DataCacheException&) {
        throw;
    } catch (const std::exception& e) {
        Fail(std::string("cannot read ") + TypeName(typeid(T)) + ": " + e.what());
    }
}

template <class Base, class Derived>
void DataCacheSerializer::RegisterType(std::string typeTag)
{
    static_assert(std::is_base_of_v<Base, Derived>, "a registered type derives from its base");
    static_assert(std::is_polymorphic_v<Base>, "only polymorphic bases carry type tags");
    Kind kind{std::move(typeTag), std::type_index(typeid(Derived)),
              [](const void* value) { return nlohmann::json(dynamic_cast<const Derived&>(*static_cast<const Base*>(value))); },
              [](const nlohmann::json& json) -> void* {
                  std::unique_ptr<Base> made = std::make_unique<Derived>(json.template get<Derived>());
                  return made.release();
              }};
    std::vector<Kind>& kinds = KindsOf(typeid(Base)).kinds;
    for (Kind& existing : kinds) {
        if (existing.tag == kind.tag || existing.type == kind.type) {
            existing = std::move(kind);
            return;
        }
    }
    kinds.push_back(std::move(kind));
}

template <class Base>
nlohmann::json DataCacheSerializer::WritePolymorphic(const Base& value)
{
    if (typeid(value) == typeid(Base)) {
        if constexpr (!std::is_abstract_v<Base> && std::is_constructible_v<nlohmann::json, const Base&>)
            return nlohmann::json(value);
    }
    const Kind* kind = FindByType(typeid(Base), typeid(value));
    if (!kind) Fail("type " + TypeName(typeid(value)) + " is not registered to stand for " + TypeName(typeid(Base)));
    nlohmann::json json = kind->write(&value);
    if (!json.is_object()) Fail("type " + kind->tag + " is not written as a JSON object");
    json["$type"] = kind->tag;
    return json;
}

template <class Base>
std::unique_ptr<Base> DataCacheSerializer::ReadPolymorphic(const nlohmann::json& json)
{
    if (json.is_null()) return nullptr;
    if (!json.is_object()) Fail("a " + TypeName(typeid(Base)) + " must be a JSON object");
    const auto tag = json.find("$type");
    if (tag == json.end()) {
        if constexpr (!std::is_abstract_v<Base> && requires { json.template get<Base>(); }) {
            return std::make_unique<Base>(json.template get<Base>());
        } else {
            Fail("a " + TypeName(typeid(Base)) + " needs a type tag");
        }
    }
    if (!tag->is_string()) Fail("a type tag must be a string");
    const Kind* kind = FindByTag(typeid(Base), tag->template get_ref<const std::string&>());
    if (!kind) Fail("type tag '" + tag->template get<std::string>() + "' is not a known " + TypeName(typeid(Base)));
    return std::unique_ptr<Base>(static_cast<Base*>(kind->read(json)));
}

template <class Base>
nlohmann::json DataCacheSerializer::WritePolymorphicList(const std::vector<std::unique_ptr<Base>>& values)
{
    nlohmann::json list = nlohmann::json::array();
    for (const std::unique_ptr<Base>& value : values) list.push_back(value ? WritePolymorphic<Base>(*value) : nlohmann::json());
    return list;
}

template <class Base>
std::vector<std::unique_ptr<Base>> DataCacheSerializer::ReadPolymorphicList(const nlohmann::json& json)
{
    if (json.is_null()) return {};
    if (!json.is_array()) Fail("a list of " + TypeName(typeid(Base)) + " must be a JSON array");
    std::vector<std::unique_ptr<Base>> values;
    values.reserve(json.size());
    for (const nlohmann::json& element : json) values.push_back(ReadPolymorphic<Base>(element));
    return values;
}

template <class T>
nlohmann::json DataCacheSerializer::WriteValue(const T& value)
{
    if constexpr (std::is_polymorphic_v<T>) return WritePolymorphic<T>(value);
    else return nlohmann::json(value);
}

template <class T>
std::unique_ptr<T> DataCacheSerializer::ReadValue(const nlohmann::json& json)
{
    if constexpr (std::is_polymorphic_v<T>) return ReadPolymorphic<T>(json);
    else return std::make_unique<T>(json.template get<T>());
}

template <class T>
nlohmann::json DataCacheSerializer::WriteShared(const std::shared_ptr<T>& value)
{
    if (!value) return nullptr;
    if (!InScope() || CurrentPass() == Pass::Read) return WriteValue<T>(*value);
    const void* object = static_cast<const void*>(value.get());
    if (CurrentPass() == Pass::Count) {
        // A second sighting stops here, which also ends cycles.
        if (CountReference(object) > 1) return nlohmann::json::object();
        return WriteValue<T>(*value);
    }
    if (ReferenceCount(object) <= 1) return WriteValue<T>(*value);
    if (const std::string* id = IdOf(object)) return nlohmann::json{{"$ref", *id}};
    const std::string id = AssignId(object);
    nlohmann::json json = WriteValue<T>(*value);
    if (!json.is_object()) Fail("a shared " + TypeName(typeid(T)) + " is not written as a JSON object");
    json["$id"] = id;
    return json;
}

template <class T>
std::shared_ptr<T> DataCacheSerializer::ReadShared(const nlohmann::json& json)
{
    if (json.is_null()) return nullptr;
    if (json.is_object()) {
        const auto ref = json.find("$ref");
        if (ref != json.end()) {
            if (!ref->is_string()) Fail("a reference id must be a string");
            return std::static_pointer_cast<T>(RecallRead(ref->template get<std::string>(), typeid(T)));
        }
    }
    std::shared_ptr<T> object(ReadValue<T>(json));
    if (json.is_object()) {
        const auto id = json.find("$id");
        if (id != json.end()) {
            if (!id->is_string()) Fail("an object id must be a string");
            RememberRead(id->template get<std::string>(), typeid(T), object);
        }
    }
    return object;
}

} // namespace korvet
