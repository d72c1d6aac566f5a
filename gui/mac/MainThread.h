#pragma once

// True on the thread that runs the user interface, so that code above the
// platform binding can check where it runs without reaching the platform.
bool IsMainThread();
