// The helper process: one use of one outside library per run.
#include "platform/plughost/Helper.h"

int main(int argc, char** argv)
{
    return plughost::HelperMain(argc, argv);
}
