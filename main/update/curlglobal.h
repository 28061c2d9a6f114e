// libcurl's process-wide set-up, done once before the first transfer.
#pragma once

namespace harvel::update {

void ensureCurl();

}  // namespace harvel::update
