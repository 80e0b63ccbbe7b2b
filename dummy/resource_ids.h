// Identifiers of the demonstration installer's resources.
#pragma once

#define IDI_DUMMY 100
#define IDI_DUMMY_BOLTS 101
#define IDC_DUMMY_FRAME 101
