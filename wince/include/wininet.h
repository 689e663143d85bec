/* HTTP and HTTPS, in libwininet.so. No other protocol is spoken, no redirection is followed, and
 * nothing is cached. A handle is for one thread at a time.
 *
 * A call that waits for the server fails once a minute has passed without a byte either way. That
 * minute is real time, also on the virtual clock. */
#pragma once

#include <windef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void* HINTERNET;
typedef WORD INTERNET_PORT;

#define ERROR_INTERNET_TIMEOUT 12002
#define ERROR_INTERNET_INVALID_URL 12005
#define ERROR_INTERNET_NAME_NOT_RESOLVED 12007
#define ERROR_INTERNET_INVALID_OPTION 12009
#define ERROR_INTERNET_INCORRECT_HANDLE_STATE 12019
#define ERROR_INTERNET_CANNOT_CONNECT 12029
#define ERROR_INTERNET_CONNECTION_ABORTED 12030
#define ERROR_INTERNET_SEC_INVALID_CERT 12169
#define ERROR_HTTP_HEADER_NOT_FOUND 12150

/* ---- URLs ---- */

typedef enum INTERNET_SCHEME {
  INTERNET_SCHEME_UNKNOWN = -1,
  INTERNET_SCHEME_FTP = 1,
  INTERNET_SCHEME_HTTP = 3,
  INTERNET_SCHEME_HTTPS = 4
} INTERNET_SCHEME;

/* Only the parts that the kit reads, so that only the first field lies where the system has it: no
 * text of the scheme, user name, password or extra information. The caller supplies both buffers
 * with their capacities, which become the lengths of the texts. */
typedef struct URL_COMPONENTSW {
  DWORD dwStructSize;
  INTERNET_SCHEME nScheme;
  LPWSTR lpszHostName;
  DWORD dwHostNameLength;
  INTERNET_PORT nPort; /* The scheme's own if the URL names none; 0 if that is not known. */
  LPWSTR lpszUrlPath;  /* With the query, without the fragment. */
  DWORD dwUrlPathLength;
} URL_COMPONENTSW;

/* The URL is terminated: `length` must be 0. Fails for a text without a scheme and a host. */
BOOL WINAPI InternetCrackUrlW(LPCWSTR url, DWORD length, DWORD, URL_COMPONENTSW* components);

/* ---- Sessions and connections ---- */

/* The host's proxy variables apply, except to a server on this machine. */
#define INTERNET_OPEN_TYPE_PRECONFIG 0u
#define INTERNET_SERVICE_HTTP 3u

/* Accepted, and never reached: each request has a connection of its own. */
#define INTERNET_OPTION_MAX_CONNS_PER_SERVER 73u

HINTERNET WINAPI InternetOpenW(LPCWSTR agent, DWORD access_type, LPCWSTR, LPCWSTR, DWORD);

/* Only names the server; port 0 is the protocol's own. */
HINTERNET WINAPI InternetConnectW(HINTERNET session, LPCWSTR server, INTERNET_PORT port, LPCWSTR,
                                  LPCWSTR, DWORD service, DWORD, DWORD_PTR);

BOOL WINAPI InternetSetOptionW(HINTERNET, DWORD option, LPVOID value, DWORD size);
BOOL WINAPI InternetCloseHandle(HINTERNET handle);

/* ---- Requests ---- */

#define INTERNET_FLAG_RELOAD 0x80000000u
#define INTERNET_FLAG_NO_CACHE_WRITE 0x04000000u
#define INTERNET_FLAG_FORMS_SUBMIT 0x00000040u

/* HTTPS. The server's certificate must name the server and be trusted: by the file that
 * SSL_CERT_FILE names or, without one, by the host. */
#define INTERNET_FLAG_SECURE 0x00800000u

/* The version is always HTTP/1.1. What a request line cannot carry of `object` goes out as its ANSI
 * bytes, percent-encoded. `accept_types` ends with a null. */
HINTERNET WINAPI HttpOpenRequestW(HINTERNET connection, LPCWSTR verb, LPCWSTR object, LPCWSTR,
                                  LPCWSTR, LPCWSTR* accept_types, DWORD flags, DWORD_PTR);

/* Returns when the reply's headers have come. Each line of `headers` ends with "\r\n". */
BOOL WINAPI HttpSendRequestW(HINTERNET request, LPCWSTR headers, DWORD headers_length, LPVOID body,
                             DWORD body_size);

#define HTTP_QUERY_CONTENT_LENGTH 5u
#define HTTP_QUERY_STATUS_CODE 19u
#define HTTP_QUERY_STATUS_TEXT 20u
#define HTTP_QUERY_CONTENT_ENCODING 29u

/* Copies terminated wide text. `size` counts bytes: the buffer's on the way in, and on the way out
 * the text's or, if it does not fit, the size that is needed. */
BOOL WINAPI HttpQueryInfoW(HINTERNET request, DWORD item, LPVOID buffer, LPDWORD size, LPDWORD);

/* The next bytes of the body, with its content encoding left on; 0 bytes at its end. If the body
 * was cut short, the read after its last byte fails. */
BOOL WINAPI InternetReadFile(HINTERNET request, LPVOID buffer, DWORD size, LPDWORD size_read);

#ifdef __cplusplus
}
#endif
