// A module loaded with dlopen by the icon font test: reports the QIconFont instance it sees.
#include "qiconfont/qiconfont.h"

extern "C" __attribute__((visibility("default"))) void* telm_probe_iconfont_instance() {
  return telm::pendio::Singleton<telm::pendio::QIconFont>::instance();
}
