// Builds templates (and variants) from their files for the asset cache.
#include "engine/scene/template_builder.h"
#include "engine/assets/assets.h"
#include "engine/assets/template.h"
#include "engine/scene/object_reader.h"

#include <filesystem>

namespace engine {

std::shared_ptr<Template> BuildTemplate(const std::string& path, const reflect::Json& root,
                                        World& world, std::string& error) {
    auto templ = std::make_shared<Template>(world);
    reflect::ReadContext ctx(path);
    ctx.SetAllowsReferences(true);
    // Captured by reference, which is enough because both the template and the reader live until
    // this function returns.
    ObjectReader reader(world, ctx, [&templ](std::string name, Transform* parent) {
        return templ->CreateNode(std::move(name), parent);
    });
    // The file stem is handed over as the name: "props/Crate.json" gives "Crate".
    GameObject* top = reader.Read(root, nullptr, std::filesystem::path(path).stem().string());
    // References wait until the whole tree is read, so a path may name an object that comes later
    // in the file.
    if (!top ||
        !ctx.ResolveReferences([top](const std::string& p) { return FindBelow(*top, p); })) {
        error = ctx.Error();
        return nullptr;
    }
    return templ;
}

void InstallTemplateBuilder() { Assets::SetTemplateBuilder(&BuildTemplate); }

} // namespace engine
