#pragma once
// The set dialogs' runners: the scopes' set editor, "Set Editor", "Modify Set" with its effect
// selection, "Sort Sets", the confirmation of removals by the current user's default, and the
// editor's set editor on sample sets. app/ installs them at start-up.

void InstallSetDialogsWx();
