/* A library with a sufficient version that the system refuses to load: its initialisation fails. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD raison, LPVOID reserve) {
    (void)instance;
    (void)reserve;
    return raison == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}
