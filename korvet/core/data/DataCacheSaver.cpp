/*
 * Passes the engine's focus, pause and quit callbacks on to the data cache's back-end as saves.
 * DataCache calls CreateOrIgnore on its loads, saves and removals, and g_instance tracks the
 * current saver.
 */
#include "korvet/core/data/DataCacheSaver.h"

#include "korvet/core/data/DataCache.h"

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace korvet {

namespace {

engine::Handle<DataCacheSaver> g_instance;

} // namespace

void DataCacheSaver::CreateOrIgnore()
{
    if (g_instance.Get() != nullptr) return;
    engine::GameObject& object = engine::GameObject::Create(ObjectName);
    g_instance = &object.AddComponent<DataCacheSaver>();
    engine::DontDestroyOnLoad(&object);
}

DataCacheSaver* DataCacheSaver::Instance() { return g_instance.Get(); }

void DataCacheSaver::ResetForTests() { g_instance.Reset(); }

void DataCacheSaver::OnApplicationFocus(bool hasFocus)
{
    // The back-end is looked up at each event, so one replaced through SetStorage is the one
    // saved.
    if (!hasFocus) DataCache::Storage().Save();
}

void DataCacheSaver::OnApplicationPause(bool paused)
{
    if (paused) DataCache::Storage().Save();
}

void DataCacheSaver::OnApplicationQuit() { DataCache::Storage().Save(); }

void DataCacheSaver::OnDestroy()
{
    // A saver that is no longer the current one must not clear the handle of its successor.
    if (g_instance.Id() == GetObjectId()) g_instance.Reset();
}

} // namespace korvet
