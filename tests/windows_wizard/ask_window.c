/* Asks a window from another process what a screen reader and other programs ask it, the way they
 * do, and says how it answered: every 100 ms WM_NULL, then WM_GETOBJECT for its client object, each
 * through SendMessageTimeout with 200 ms to answer; and whether Windows takes it for hung.
 * Usage: ask_window WINDOW STARTED_EVENT STOP_EVENT REPORT [BUTTON CLICK_AFTER_MS]
 *   WINDOW, BUTTON: window handles in decimal. Sets the named event STARTED_EVENT after its first
 *   questions, and asks until the named event STOP_EVENT is set (at most a minute). With BUTTON,
 *   posts it two clicks of the mouse and then Enter, as an impatient user gives them, once
 *   CLICK_AFTER_MS have passed. REPORT is a file it then writes to: "asked N unanswered N hung N
 *   slowest MS clicked 0|1", then for each question not answered a line "unanswered at TICK", the
 *   GetTickCount64 it was asked at.
 * Exit code 0, or 1 when it could not start or write its report. */

#include <objbase.h>
#include <oleacc.h>
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

static HWND ParseWindow(const wchar_t* text) {
    return (HWND)(UINT_PTR)wcstoull(text, NULL, 10);
}

/* True when the window answered within 200 ms; `took` gets the time it took. */
static BOOL Ask(HWND window, UINT message, LPARAM lParam, LRESULT* result, ULONGLONG* took) {
    DWORD_PTR answer = 0;
    const ULONGLONG start = GetTickCount64();
    const BOOL answered =
        SendMessageTimeoutW(window, message, 0, lParam, SMTO_NORMAL, 200, &answer) != 0;
    *took = GetTickCount64() - start;
    *result = answered ? (LRESULT)answer : 0;
    return answered;
}

/* The object WM_GETOBJECT handed over is a reference the asker must take and release. Taking it
 * is a COM call into the window's thread, which that thread answers only from its posted
 * messages: the references are taken once the questions are over. */
#define MAX_OBJECTS 1024
#define MAX_UNANSWERED 64
static LRESULT objects[MAX_OBJECTS];
static unsigned objectCount = 0;

static void ReleaseObjects(void) {
    for (unsigned i = 0; i < objectCount; ++i) {
        IAccessible* object = NULL;
        if (SUCCEEDED(ObjectFromLresult(objects[i], &IID_IAccessible, 0, (void**)&object)) &&
            object) {
            object->lpVtbl->Release(object);
        }
    }
    objectCount = 0;
}

/* A click posted to the button, as the system queues a click of the mouse: the wizard's thread
 * gets it only when it next takes its posted messages. Posted to the button itself, it lands
 * there wherever the layout moves the button before then. */
static void Click(HWND button) {
    RECT client;
    GetClientRect(button, &client);
    const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(button, WM_LBUTTONUP, 0, middle);
}

/* Enter, as the system queues the key for the control with the focus. */
static void PressEnter(HWND button) {
    const UINT scan = MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC);
    PostMessageW(button, WM_KEYDOWN, VK_RETURN, 1 | (scan << 16));
    PostMessageW(button, WM_KEYUP, VK_RETURN, 1 | (scan << 16) | 0xC0000000u);
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 5 && argc != 7) {
        return 1;
    }
    const HWND window = ParseWindow(argv[1]);
    const HANDLE started = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    const HANDLE stop = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
    if (!IsWindow(window) || started == NULL || stop == NULL) {
        return 1;
    }
    const HWND button = argc == 7 ? ParseWindow(argv[5]) : NULL;
    const ULONGLONG clickAfter = argc == 7 ? wcstoull(argv[6], NULL, 10) : 0;
    CoInitialize(NULL);

    unsigned asked = 0, unanswered = 0, hung = 0;
    ULONGLONG unansweredAt[MAX_UNANSWERED];
    ULONGLONG slowest = 0;
    BOOL clicked = FALSE;
    const ULONGLONG start = GetTickCount64();
    while (WaitForSingleObject(stop, 0) != WAIT_OBJECT_0 && GetTickCount64() - start < 60000) {
        const ULONGLONG round = GetTickCount64();
        const struct {
            UINT message;
            LPARAM lParam;
        } questions[] = {{WM_NULL, 0}, {WM_GETOBJECT, (LPARAM)OBJID_CLIENT}};
        for (int i = 0; i < 2; ++i) {
            ULONGLONG took = 0;
            LRESULT result = 0;
            ++asked;
            if (!Ask(window, questions[i].message, questions[i].lParam, &result, &took)) {
                if (unanswered < MAX_UNANSWERED) {
                    unansweredAt[unanswered] = GetTickCount64() - took;
                }
                ++unanswered;
            } else if (questions[i].message == WM_GETOBJECT && result > 0 &&
                       objectCount < MAX_OBJECTS) {
                objects[objectCount++] = result;
            }
            if (took > slowest) {
                slowest = took;
            }
        }
        if (IsHungAppWindow(window)) {
            ++hung;
        }
        SetEvent(started);
        if (button && !clicked && GetTickCount64() - start >= clickAfter) {
            Click(button);
            Click(button);
            PressEnter(button);
            clicked = TRUE;
        }
        const ULONGLONG spent = GetTickCount64() - round;
        if (spent < 100) {
            Sleep((DWORD)(100 - spent));
        }
    }

    ReleaseObjects();
    FILE* report = _wfopen(argv[4], L"w");
    if (report == NULL) {
        return 1;
    }
    fprintf(report, "asked %u unanswered %u hung %u slowest %llu clicked %d\n", asked, unanswered,
            hung, slowest, clicked ? 1 : 0);
    for (unsigned i = 0; i < unanswered && i < MAX_UNANSWERED; ++i) {
        fprintf(report, "unanswered at %llu\n", unansweredAt[i]);
    }
    fclose(report);
    CoUninitialize();
    return 0;
}
