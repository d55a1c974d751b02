#pragma once
// View > Raw Data of a result viewer: the result's data table opens in an interaction editor
// linked to the viewer (document id 4), and a second use closes it.

class CAppCore;
class CCoreDoc;
class CDocLinkHandler;

/// The interaction editor's document id among a viewer's dependants.
inline constexpr int kRawDataDocId = 4;

/// Whether the viewer's data table is open.
bool IsRawDataOpen(const CDocLinkHandler& link);
/// Opens the table (true when it opened) or closes the one open (false).
bool ToggleRawData(CAppCore& core, CCoreDoc& viewer, CDocLinkHandler& link);
