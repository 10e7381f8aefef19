// Lets the asset cache build templates (and variants) from their files. Installed at start-up by
// this library; call it again only after replacing the builder.
#pragma once

namespace engine {
void InstallTemplateBuilder();
}
