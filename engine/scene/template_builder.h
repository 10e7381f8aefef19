// Templates (and variants) from their parsed files, for the asset cache: installed at start-up
// by this library (call InstallTemplateBuilder again only after replacing the builder).
#pragma once
#include "engine/reflect/json.h"

#include <memory>
#include <string>

namespace engine {

class Template;
class World;

// nullptr with the error (naming `path` and the JSON location) on bad content.
std::shared_ptr<Template> BuildTemplate(const std::string& path, const reflect::Json& root,
                                        World& world, std::string& error);
void InstallTemplateBuilder();

} // namespace engine
