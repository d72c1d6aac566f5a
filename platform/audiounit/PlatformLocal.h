/*
 * Declares the functions behind this image's local services table; other images reach them only
 * through that table once attached.
 */
#pragma once

// Private: this image's own registries, behind NubrikPlatformLocalServices.

#include "platform/audiounit/NubrikPlatform.h"

CFBundleRef NubrikLocalBundleWithIdentifier(CFStringRef identifier);
CFBundleRef NubrikLocalMainBundle();
OSStatus NubrikLocalEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject,
                                        const AudioUnitEvent* event);
void* NubrikLocalSharedObject(const char* name, void* (*make)());
