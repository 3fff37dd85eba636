#include "app/ConverterApp.h"
#include "res/ProgramResources.h"

int main()
{
    RegisterProgramResources();
    return AfxWinMain();
}
