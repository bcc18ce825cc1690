#include "resources/ResourceClasses.h"

#include "resources/ResourceGraphics.h"
#include "resources/ResourceMessages.h"

#include <mutex>

namespace glyx {

void RegisterResourceClasses() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    RegisterGraphicsResourceClasses();
    RegisterMessageResourceClasses();
  });
}

} // namespace glyx
