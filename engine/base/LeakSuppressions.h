#pragma once
// Leak reports from the system's GL, EGL, X11 and D-Bus libraries are not ours: the leak checker
// of sanitizer builds skips them. Include this header in exactly one source file of a program.
extern "C" const char* __lsan_default_suppressions();
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libGLX\n"
         "leak:libGL.so\n"
         "leak:libEGL\n"
         "leak:libEGL_mesa\n"
         "leak:swrast_dri\n"
         "leak:libgallium\n"
         "leak:libdbus-1\n"
         "leak:libX11\n"
         "leak:libLLVM\n";
}
