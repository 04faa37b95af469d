/* A library that uses the C library's alarm(), built without liborvosdk. */
#include <unistd.h>

int alarm_user_remaining(void) {
  alarm(100);
  return (int)alarm(0);
}
