#pragma once
// Placeholder for the stitch/weave path generator the service holds as a
// member. It has no state and no operation; the real generator replaces it.

namespace welding_service::stand_in {

class LineStitchPath {};

}  // namespace welding_service::stand_in
