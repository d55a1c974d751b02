#pragma once
// The set dialogs' runners: the scopes' set editor, "Set Editor", "Modify Set" with its effect
// selection, "Sort Sets", and the confirmation of removals by the current user's default. app/
// installs them at start-up.

void InstallSetDialogsWx();
