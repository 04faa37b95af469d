#pragma once
// Installs the pendant's icon font on the process-wide QIconFont, which a bundle's code makes
// (through the kit's Singleton) after this call.
namespace telm::pendio::host {

void installHostIconFont();

}  // namespace telm::pendio::host
