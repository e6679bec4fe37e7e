/* A uiautomationcore.dll of the test's own, put into the prefix's System32 for the screen reader
 * walks: Wine's has no UiaRaiseNotificationEvent. It hands out a provider for a window and writes
 * down each notification raised on one, for the walk to read back, in the file that the
 * environment variable ZELTRIX_UIA_RECORD names. One record a notification, UTF-16:
 *   WINDOW <US> KIND <US> PROCESSING <US> ACTIVITY <US> TEXT <RS>
 * with the window as a hexadecimal number, the unit separator U+001F between the fields and the
 * record separator U+001E after each. Built without the C runtime, as the stand-in DLL is. */

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

/* The provider: nothing but the window it stands for. */
typedef struct Provider {
    IUnknownVtbl* lpVtbl; /* as IUnknown lays it out */
    LONG references;
    HWND window;
} Provider;

static HRESULT STDMETHODCALLTYPE ProviderQueryInterface(IUnknown* self, REFIID id, void** out) {
    /* IsEqualGUID would need memcmp from the C runtime. */
    const ULONGLONG* asked = (const ULONGLONG*)id;
    const ULONGLONG* unknown = (const ULONGLONG*)&IID_IUnknown;
    if (asked[0] == unknown[0] && asked[1] == unknown[1]) {
        *out = self;
        self->lpVtbl->AddRef(self);
        return S_OK;
    }
    *out = NULL;
    return E_NOINTERFACE;
}

static ULONG STDMETHODCALLTYPE ProviderAddRef(IUnknown* self) {
    return (ULONG)InterlockedIncrement(&((Provider*)self)->references);
}

static ULONG STDMETHODCALLTYPE ProviderRelease(IUnknown* self) {
    const LONG left = InterlockedDecrement(&((Provider*)self)->references);
    if (left == 0) {
        HeapFree(GetProcessHeap(), 0, self);
    }
    return (ULONG)left;
}

static IUnknownVtbl kProviderVtable = {ProviderQueryInterface, ProviderAddRef, ProviderRelease};

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IUnknown** provider) {
    Provider* made;
    if (provider == NULL) {
        return E_INVALIDARG;
    }
    *provider = NULL;
    if (!IsWindow(window)) {
        return E_INVALIDARG;
    }
    made = (Provider*)HeapAlloc(GetProcessHeap(), 0, sizeof *made);
    if (made == NULL) {
        return E_OUTOFMEMORY;
    }
    made->lpVtbl = &kProviderVtable;
    made->references = 1;
    made->window = window;
    *provider = (IUnknown*)made;
    return S_OK;
}

static void Append(wchar_t* record, int* length, int room, const wchar_t* text) {
    while (text != NULL && *text != 0 && *length < room) {
        record[(*length)++] = *text++;
    }
}

static void AppendNumber(wchar_t* record, int* length, int room, ULONG_PTR number, int base) {
    wchar_t digits[32];
    int count = 0;
    do {
        const int digit = (int)(number % base);
        digits[count++] = (wchar_t)(digit < 10 ? L'0' + digit : L'a' + digit - 10);
        number /= base;
    } while (number != 0);
    while (count > 0 && *length < room) {
        record[(*length)++] = digits[--count];
    }
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IUnknown* provider, int kind, int processing, BSTR text,
                              BSTR activity) {
    enum { kRoom = 8192 };
    static wchar_t record[kRoom];
    wchar_t path[MAX_PATH];
    int length = 0;
    HANDLE file;
    DWORD written;
    if (provider == NULL || provider->lpVtbl != &kProviderVtable) {
        return E_INVALIDARG;
    }
    if (GetEnvironmentVariableW(L"ZELTRIX_UIA_RECORD", path, MAX_PATH) - 1 >= MAX_PATH - 1) {
        return S_OK;
    }
    AppendNumber(record, &length, kRoom, (ULONG_PTR)((Provider*)provider)->window, 16);
    Append(record, &length, kRoom, L"\x1f");
    AppendNumber(record, &length, kRoom, (ULONG_PTR)(unsigned)kind, 10);
    Append(record, &length, kRoom, L"\x1f");
    AppendNumber(record, &length, kRoom, (ULONG_PTR)(unsigned)processing, 10);
    Append(record, &length, kRoom, L"\x1f");
    Append(record, &length, kRoom, activity);
    Append(record, &length, kRoom, L"\x1f");
    Append(record, &length, kRoom, text);
    Append(record, &length, kRoom, L"\x1e");
    file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        return E_FAIL;
    }
    WriteFile(file, record, (DWORD)(length * sizeof record[0]), &written, NULL);
    CloseHandle(file);
    return S_OK;
}

BOOL WINAPI RecordingMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)self;
    (void)reason;
    (void)reserved;
    return TRUE;
}
