/*
 * Does the bookkeeping behind the header's templates: a context per call for shared objects, and a
 * registry of the types that may be built from a tag. Writing starts with a count pass that finds
 * objects reached more than once; if it met any shared pointer, a second pass writes the document
 * again with ids and references. Reading uses one pass that collects objects by id. Nested calls
 * each get their own context, and the outer one returns when the inner Scope ends.
 */
#include "korvet/core/data/DataCacheSerializer.h"

#include "korvet/core/modules/TypeName.h"

#include <map>
#include <unordered_map>

namespace korvet {

// The counts are keyed by address and carry over from the count pass to the write pass, so the
// objects must stay alive and in place through both.
struct DataCacheSerializer::Context {
    Pass pass;
    std::unordered_map<const void*, int> counts;
    std::unordered_map<const void*, std::string> ids;
    int nextId = 1;
    struct ReadObject {
        std::type_index type;
        std::shared_ptr<void> object;
    };
    std::unordered_map<std::string, ReadObject> read;
};

thread_local DataCacheSerializer::Context* DataCacheSerializer::currentContext = nullptr;

// ---- Scope ------------------------------------------------------------------------------------------

DataCacheSerializer::Scope::Scope(Pass pass) : context(std::make_unique<Context>()), previous(currentContext)
{
    context->pass = pass;
    currentContext = context.get();
}

// Runs on exceptions too, and restores the outer context before the member that owns this one is
// destroyed.
DataCacheSerializer::Scope::~Scope() { currentContext = previous; }

bool DataCacheSerializer::InScope() { return currentContext != nullptr; }

DataCacheSerializer::Pass DataCacheSerializer::CurrentPass() { return currentContext->pass; }

// True after a single sighting of any non-null shared pointer, even if nothing is reached twice.
bool DataCacheSerializer::SawShared() { return currentContext && !currentContext->counts.empty(); }

// Keeps the counts, because WriteShared needs them now to tell which objects get an id.
void DataCacheSerializer::BeginWritePass()
{
    currentContext->pass = Pass::Write;
    currentContext->ids.clear();
    currentContext->nextId = 1;
}

int DataCacheSerializer::CountReference(const void* object) { return ++currentContext->counts[object]; }

int DataCacheSerializer::ReferenceCount(const void* object)
{
    const auto found = currentContext->counts.find(object);
    return found == currentContext->counts.end() ? 0 : found->second;
}

const std::string* DataCacheSerializer::IdOf(const void* object)
{
    const auto found = currentContext->ids.find(object);
    return found == currentContext->ids.end() ? nullptr : &found->second;
}

// WriteShared assigns the id before it writes the object's members, so a cycle back to the object
// finds the id and ends in a reference. An object held by two members comes out first with "$id"
// "1", then as "$ref" "1".
std::string DataCacheSerializer::AssignId(const void* object)
{
    std::string id = std::to_string(currentContext->nextId++);
    currentContext->ids.emplace(object, id);
    return id;
}

// Called once the object has been read completely, so a reference resolves only to objects
// finished before it.
void DataCacheSerializer::RememberRead(const std::string& id, std::type_index type, std::shared_ptr<void> object)
{
    if (!currentContext) return;
    if (!currentContext->read.emplace(id, Context::ReadObject{type, std::move(object)}).second)
        Fail("object id '" + id + "' is used twice");
}

std::shared_ptr<void> DataCacheSerializer::RecallRead(const std::string& id, std::type_index type)
{
    if (!currentContext) Fail("reference '" + id + "' outside a document");
    const auto found = currentContext->read.find(id);
    if (found == currentContext->read.end()) Fail("reference '" + id + "' names no earlier object");
    // The caller casts the untyped pointer straight back to its own type, so the types must match
    // exactly. The type compared is the declared one of the pointer, not the object's run-time
    // type.
    if (found->second.type != type) Fail("reference '" + id + "' names an object of another type");
    return found->second.object;
}

// ---- Type registry --------------------------------------------------------------------------------

namespace {

// Values are untyped because Kinds is private to the serializer and cannot be named here;
// make_shared still records the right deleter.
std::unordered_map<std::type_index, std::shared_ptr<void>>& Registry()
{
    static std::unordered_map<std::type_index, std::shared_ptr<void>> registry;
    return registry;
}

} // namespace

DataCacheSerializer::Kinds& DataCacheSerializer::KindsOf(std::type_index base)
{
    std::shared_ptr<void>& slot = Registry()[base];
    if (!slot) slot = std::make_shared<Kinds>();
    return *static_cast<Kinds*>(slot.get());
}

const DataCacheSerializer::Kind* DataCacheSerializer::FindByType(std::type_index base, std::type_index type)
{
    // Uses find and not KindsOf, so a lookup adds no empty entry for an unknown base.
    const auto found = Registry().find(base);
    if (found == Registry().end()) return nullptr;
    // Matches the exact type only: a class derived from a registered one needs its own
    // registration. The returned pointer leads into the vector, and a later RegisterType for the
    // same base may invalidate it.
    for (const Kind& kind : static_cast<const Kinds*>(found->second.get())->kinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

const DataCacheSerializer::Kind* DataCacheSerializer::FindByTag(std::type_index base, std::string_view tag)
{
    const auto found = Registry().find(base);
    if (found == Registry().end()) return nullptr;
    for (const Kind& kind : static_cast<const Kinds*>(found->second.get())->kinds)
        if (kind.tag == tag) return &kind;
    return nullptr;
}

void DataCacheSerializer::ResetForTests() { Registry().clear(); }

// ---- Helpers --------------------------------------------------------------------------------------

std::string DataCacheSerializer::TypeName(const std::type_info& type) { return QualifiedTypeName(type); }

std::string DataCacheSerializer::ToPrettyJson(std::string_view json)
{
    try {
        return nlohmann::json::parse(json.begin(), json.end()).dump(2);
    } catch (const std::exception& e) {
        Fail(std::string("cannot read JSON: ") + e.what());
    }
}

// ToJsonText and FromJsonText rethrow this exception type as it is, so the message reaches the
// caller without a second prefix.
void DataCacheSerializer::Fail(const std::string& message) { throw DataCacheException(message); }

} // namespace korvet
