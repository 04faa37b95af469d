#include "multipass/multipassplanner.h"

#include <new>

#include "multipass/pamultipassplanner.h"
#include "multipass/pbmultipassplanner.h"

extern "C" multipass::MultiPassPlannerPtr creatMultipassPlanner(multipass::MPType type) {
    // Nothing may escape a C-linkage function: a failed allocation is an empty pointer.
    try {
        switch (type) {
            case multipass::PA_BUTT: return std::make_shared<multipass::PAMultiPassPlanner>();
            case multipass::PB_FILLET: return std::make_shared<multipass::PBMultiPassPlanner>();
            default: return nullptr;
        }
    } catch (...) {
        return nullptr;
    }
}
