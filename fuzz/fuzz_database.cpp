// A database file of any bytes, opened as at start (checked, brought up to the schema,
// a damaged file copied aside) and then read as the patient list, the sessions, the
// runs and the observations read it.
#include "core/AccessBBDD.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, std::size_t size)
{
    Fuzz::quietLog();
    auto folder = Fuzz::folder() / "database";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Fuzz::writeFile(AccessBBDD::pathIn(folder.string()), Fuzz::text(data, size));

    // A short busy timeout: nothing else holds the file.
    AccessBBDD acceso(folder.string(), 10);
    if (!acceso.isOpen())
        return 0;
    (void)acceso.readLenguage();
    auto pacientes = acceso.listarUsuarios();
    (void)acceso.patientIndex();
    for (std::size_t p = 0; p < pacientes.size() && p < 8; ++p) {
        int idUser = pacientes[p].idUser;
        (void)acceso.selectUsuario(idUser);
        auto sesiones = acceso.selectSesion(idUser);
        for (std::size_t s = 0; s < sesiones.size() && s < 8; ++s) {
            int idSesion = sesiones[s].idSesion;
            (void)acceso.selectPath(idSesion);
            (void)acceso.selectObservaciones(idSesion);
            for (auto const& fila : acceso.selectEjercicio(idSesion))
                (void)acceso.selectEjercicio(idSesion, fila.idEjercicio);
        }
    }
    return 0;
}
