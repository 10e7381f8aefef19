// Asset: a typed record loaded once by content path and shared (configuration assets, templates,
// clips, images ...). Its name is the file stem.
#pragma once
#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

#include <string>

namespace engine {

class Asset : public Object {
    MA_TYPE(Asset)

    // Content-relative path, e.g. "Resources/Configs/WeaponConfig.json".
    const std::string& Path() const { return _path; }
    // Sets the path and the name (the file stem).
    void SetPath(std::string path);

    // Called once the fields are read; an asset that finds its content inconsistent says why
    // and the load fails.
    virtual bool OnLoaded(std::string& /*error*/) { return true; }

protected:
    Asset() = default;

private:
    std::string _path;
};

} // namespace engine
