// Ids shared by the sample script and the test that reads its tables.
#ifndef SAMPLE_IDS_H
#define SAMPLE_IDS_H

#define IDM_VER 1000
#define IDM_BORRA (IDM_VER + 1)
#define IDS_TAMANO 4

int ignored_by_the_resource_compiler(void);

#endif
