/*
 * Defines the one shared Datos object; static storage starts its members at zero.
 */
#include "datos.h"

DATOS Datos;
