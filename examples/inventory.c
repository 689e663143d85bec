/* Reads UHF tags for a second, with whichever module the terminal has, and prints how often each
 * was seen. A tag is shown as the module reports it: its PC word, then its EPC. */

#include <ov410/ov_uhf.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#define READING_TIME 1000
#define READING_TIMER 1
#define MAX_TAGS 256

static struct {
  char id[140];
  int count;
} tags[MAX_TAGS];
static int tag_count;

static void CountTag(const char* id) {
  int i = 0;
  while (i < tag_count && strcmp(tags[i].id, id) != 0) ++i;
  if (i == MAX_TAGS) return;
  if (i == tag_count) strcpy(tags[tag_count++].id, id);
  ++tags[i].count;
}

/* Each of the two messages announces a text, which must be fetched. */
static void FetchResult(UINT message) {
  WCHAR wide[OV_UHF_TEXT_CAPACITY];
  char text[sizeof tags[0].id];
  if (!OV_UHF_GET_RESULT(wide)) return;
  if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, NULL, NULL)) return;
  if (message == UHF_MSG_LONGDATA) {
    CountTag(text);
  } else {
    printf("The reader says: %s\n", text);
  }
}

/* The library may have timers of its own on this thread, whose messages must be dispatched. */
static int EndsTheReading(const MSG* message, HWND window) {
  return message->message == WM_TIMER && message->hwnd == window &&
         message->wParam == READING_TIMER;
}

static void ReadForAMoment(HWND window) {
  OV_UHF_ReadEPC_Continuous();
  SetTimer(window, READING_TIMER, READING_TIME, NULL);

  MSG message;
  while (GetMessageW(&message, NULL, 0, 0) > 0 && !EndsTheReading(&message, window)) {
    if (message.message == UHF_MSG_LONGDATA || message.message == UHF_MSG_RESULT) {
      FetchResult(message.message);
    }
    DispatchMessageW(&message);
  }
  KillTimer(window, READING_TIMER);
  OV_UHF_Stop();
}

int main(void) {
  /* Wide text is UTF-16, which u"..." gives wherever WCHAR is 16 bits wide; L"..." would not do on
   * a host whose wchar_t has 32, and TEXT(...) is wide only with UNICODE defined. */
  HWND window = CreateWindowExW(0, u"static", u"", 0, 0, 0, 0, 0, NULL, NULL, NULL, NULL);
  if (!window) {
    fputs("There is no window for the reader's messages.\n", stderr);
    return 1;
  }

  puts("Powering the UHF module on...");
  const int ready = OV_UHF_PowerON() && OV_UHF_HWND(window) && OV_UHF_Open();
  if (ready) ReadForAMoment(window);
  OV_UHF_Close();
  OV_UHF_PowerOFF();
  DestroyWindow(window);

  if (!ready) {
    fputs("No UHF module answers.\n", stderr);
    return 1;
  }
  for (int i = 0; i < tag_count; ++i) printf("%s  x %d\n", tags[i].id, tags[i].count);
  printf("Tags found: %d\n", tag_count);
  return 0;
}
