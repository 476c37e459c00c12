// The standard descriptors 0, 1 and 2 as the program found them. One that is closed at the start
// is opened on /dev/null before anything else is opened, so that no file of the program takes its
// number (a work file written as standard output, error text sent into a report); the program
// remembers it was closed, so that reading or writing through it is told as an error.
#pragma once

namespace lymvex::platform {

struct StandardDescriptors {
  bool InputClosed = false;
  bool OutputClosed = false;
  bool ErrorClosed = false;
};

// Call first in main. Returns which of the three were closed.
StandardDescriptors OpenClosedStandardDescriptors();

}  // namespace lymvex::platform
