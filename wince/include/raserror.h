/* The error numbers of the Remote Access Service, which its calls give. */
#pragma once

#define ERROR_BUFFER_TOO_SMALL 603
#define ERROR_BUFFER_INVALID 610
#define ERROR_CANNOT_FIND_PHONEBOOK_ENTRY 623
#define ERROR_USER_DISCONNECTION 631
#define ERROR_PORT_NOT_AVAILABLE 633
#define ERROR_INVALID_SIZE 632
#define ERROR_NO_ANSWER 678
