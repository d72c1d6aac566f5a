#pragma once

// The alerts the editor showed while a script ran. An alert that reports a
// failure (a stop alert: a save or load that did not happen) is what the user
// would have seen; the host says it on standard error and fails the run.
//
// Throws HostError (exit status 1) naming each such alert shown since the
// start of the program.
void CheckEditorAlerts();
