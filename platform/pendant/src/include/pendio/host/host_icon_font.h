#pragma once
// Installs the pendant's icon font on the process-wide QIconFont.
namespace telm::pendio::host {

void installHostIconFont();

}  // namespace telm::pendio::host
