#pragma once
// The helper process's body: `veltrane-plughost udi-import PATH SHA256` fills the cell block on
// descriptor 4 and answers on descriptor 3; `veltrane-plughost udi-probe PATH SHA256|-` answers
// which protocol functions the library lacks.

namespace plughost {

int HelperMain(int argc, char** argv);

} // namespace plughost
