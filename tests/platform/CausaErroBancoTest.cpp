// What an engine failure was about, read from the codes of its status vector:
// the causes of a failed attach, and a lost connection on an open one.
#include "common/ServidorMudo.h"
#include "platform/Firebird.h"
#include "common/ValoresLegiveis.h"

#include <QElapsedTimer>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ibase.h>

#include <vector>

using namespace vivez;

namespace {

// Puts the address of a C string into an ISC_STATUS slot, the way status vectors carry
// isc_arg_string and isc_arg_interpreted arguments. The literals passed here last for the whole
// program, so the pointers stay valid while CausaStatusFirebird reads them.
ISC_STATUS texto(const char* s)
{
    return reinterpret_cast<ISC_STATUS>(s);
}

// Each case is a status vector ending in isc_arg_end, a flag for whether the attachment was
// already open, and the expected cause. The same codes can give different causes depending on that
// flag: isc_shutdown is Desligada at attach but ConexaoPerdida on an open attachment, and
// isc_login is Login at attach but Outra once attached.
TEST(CausaErroBanco, StatusVectorsOfAnAttachAndOfAnOpenAttachment)
{
    // Status vectors as the engine gives them (embedded, and through a server).
    struct Caso {
        const char* nome;
        // The vector in engine order. Its data() pointer is what the classifier walks.
        std::vector<ISC_STATUS> status;
        // False means the failure happened during the attach itself.
        bool anexado;
        CausaErroBanco causa;
    };
    // isc_io_error starts the missing-file, short-file and locked-file cases alike, so the cause
    // comes from what follows it. After isc_io_open_err only the first OS code here, or the "No
    // such file" text, gives ArquivoAusente; code 13 falls to Outra. isc_no_priv is SomenteLeitura
    // only with the "read-write" and "database" arguments; other privilege arguments give Outra.
    const Caso casos[] = {
        {"missing file, embedded",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("open"), isc_arg_string, texto("/d/VURN2013.FDB"),
          isc_arg_gds, isc_io_open_err, isc_arg_unix, 2, isc_arg_end},
         false, CausaErroBanco::ArquivoAusente},
        {"missing file, server",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("open"), isc_arg_string, texto("/d/VURN2013.FDB"),
          isc_arg_gds, isc_io_open_err, isc_arg_interpreted, texto("No such file or directory"), isc_arg_end},
         false, CausaErroBanco::ArquivoAusente},
        {"file that cannot be opened for another reason",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("open"), isc_arg_string, texto("/d/VURN2013.FDB"),
          isc_arg_gds, isc_io_open_err, isc_arg_unix, 13, isc_arg_end},
         false, CausaErroBanco::Outra},
        {"wrong password", {isc_arg_gds, isc_login, isc_arg_end}, false, CausaErroBanco::Login},
        {"server not listening",
         {isc_arg_gds, isc_network_error, isc_arg_string, texto("srv"), isc_arg_gds, isc_net_connect_err, isc_arg_end},
         false, CausaErroBanco::ServidorInacessivel},
        {"server name unknown",
         {isc_arg_gds, isc_network_error, isc_arg_string, texto("srv"), isc_arg_gds, isc_net_lookup_err, isc_arg_end},
         false, CausaErroBanco::ServidorInacessivel},
        {"not a database", {isc_arg_gds, isc_bad_db_format, isc_arg_string, texto("/d/x.fdb"), isc_arg_end}, false,
         CausaErroBanco::NaoEhBanco},
        {"file shorter than a page",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("read"), isc_arg_string, texto("/d/x.fdb"), isc_arg_gds,
          isc_random, isc_arg_string, texto("File size is less than expected"), isc_arg_end},
         false, CausaErroBanco::NaoEhBanco},
        {"held by another process",
         {isc_arg_gds, isc_io_error, isc_arg_string, texto("lock"), isc_arg_string, texto("/d/x.fdb"), isc_arg_gds,
          335545107, isc_arg_end},
         false, CausaErroBanco::EmUso},
        {"lock time-out", {isc_arg_gds, isc_lock_timeout, isc_arg_gds, isc_obj_in_use, isc_arg_end}, false,
         CausaErroBanco::EmUso},
        {"database shut down", {isc_arg_gds, isc_shutdown, isc_arg_string, texto("/d/x.fdb"), isc_arg_end}, false,
         CausaErroBanco::Desligada},
        {"anything else at attach", {isc_arg_gds, isc_db_corrupt, isc_arg_end}, false, CausaErroBanco::Outra},
        {"server that took the connection and never answered", {isc_arg_gds, isc_connect_reject, isc_arg_end}, false,
         CausaErroBanco::ServidorSemResposta},
        {"read-only file",
         {isc_arg_gds, isc_no_priv, isc_arg_string, texto("read-write"), isc_arg_string, texto("database"),
          isc_arg_string, texto("/d/x.fdb"), isc_arg_end},
         false, CausaErroBanco::SomenteLeitura},
        {"another permission missing",
         {isc_arg_gds, isc_no_priv, isc_arg_string, texto("SELECT"), isc_arg_string, texto("TABLE"), isc_arg_string,
          texto("CADCLI"), isc_arg_end},
         false, CausaErroBanco::Outra},
        {"file of another on-disk structure",
         {isc_arg_gds, isc_wrong_ods, isc_arg_string, texto("/d/x.fdb"), isc_arg_number, 11, isc_arg_number, 2,
          isc_arg_number, 12, isc_arg_number, 0, isc_arg_end},
         false, CausaErroBanco::VersaoIncompativel},
        // On an open attachment.
        {"server stopped", {isc_arg_gds, isc_net_read_err, isc_arg_end}, true, CausaErroBanco::ConexaoPerdida},
        {"server gone while writing", {isc_arg_gds, isc_network_error, isc_arg_string, texto("srv"), isc_arg_gds,
                                       isc_net_write_err, isc_arg_end},
         true, CausaErroBanco::ConexaoPerdida},
        {"attachment ended by the server", {isc_arg_gds, isc_att_shutdown, isc_arg_end}, true,
         CausaErroBanco::ConexaoPerdida},
        {"database shut down under it", {isc_arg_gds, isc_shutdown, isc_arg_string, texto("/d/x.fdb"), isc_arg_end},
         true, CausaErroBanco::ConexaoPerdida},
        {"a refused statement", {isc_arg_gds, isc_unique_key_violation, isc_arg_end}, true, CausaErroBanco::ChaveUnica},
        {"an update conflict, which also says deadlock",
         {isc_arg_gds, isc_deadlock, isc_arg_gds, isc_update_conflict, isc_arg_end}, true,
         CausaErroBanco::ConflitoAtualizacao},
        {"a lock time-out on an open attachment", {isc_arg_gds, isc_lock_timeout, isc_arg_end}, true,
         CausaErroBanco::TempoBloqueio},
        {"a login code on an open attachment", {isc_arg_gds, isc_login, isc_arg_end}, true, CausaErroBanco::Outra},
    };
    // The enum is compared as int. EXPECT (not ASSERT) plus the case name lets every case run and
    // report on its own after a mismatch.
    for (const Caso& c : casos)
        EXPECT_EQ(int(c.causa), int(CausaStatusFirebird(c.status.data(), c.anexado))) << c.nome;
}

// Opens real attachments on paths and servers that cannot work. Each failure must come out as an
// ErroBanco carrying the right cause and the engine's text, within a time bound, and leave nothing
// open or flagged.
TEST(CausaErroBanco, AttachFailuresOfTheEngineCarryTheirCause)
{
    // The directory and every file written into it are removed when the test ends.
    QTemporaryDir dir;
    // Writes the content and returns the file's path. A failed open is only recorded, so the case
    // still runs.
    const auto escreve = [&dir](const char* nome, const QByteArray& conteudo) {
        QFile f(dir.filePath(QLatin1String(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    };
    struct Caso {
        const char* nome;
        QString caminho;
        CausaErroBanco causa;
    };
    // Built before the table so that servidor() yields its address while the cases are filled in,
    // and kept alive through the whole loop.
    const teste::ServidorMudo mudo;
    // The text file is tens of kilobytes and the empty one has no bytes, yet both must be reported
    // as NaoEhBanco. The missing file is only named, never created.
    const Caso casos[] = {
        {"missing file", dir.filePath("NAO_HA.FDB"), CausaErroBanco::ArquivoAusente},
        {"text file", escreve("TEXTO.FDB", QByteArray("isto não é uma base de dados\n").repeated(2000)),
         CausaErroBanco::NaoEhBanco},
        {"empty file", escreve("VAZIO.FDB", QByteArray()), CausaErroBanco::NaoEhBanco},
        // Nothing listens on port 1 of the loopback.
        {"server that does not answer", "127.0.0.1/1:" + dir.filePath("X.FDB"), CausaErroBanco::ServidorInacessivel},
        // A server that takes the connection and then says nothing (frozen):
        // given up after the program's wait, not the client's minutes.
        {"server that takes the connection and never answers", mudo.servidor() + ":" + dir.filePath("X.FDB"),
         CausaErroBanco::ServidorSemResposta},
    };
    for (const Caso& c : casos) {
        // A fresh BancoFirebird for each case, so one failed open cannot leave state behind for
        // the next.
        BancoFirebird db;
        db.setDatabaseName(c.caminho);
        db.setUserName("SYSDBA");
        // Times the whole open, waits included. The bound, (SegundosEsperaServidor + 20) * 1000
        // ms, is what stops the frozen-server case from hanging for the client's own timeout.
        QElapsedTimer tempo;
        tempo.start();
        try {
            db.open();
            // Reaching this line means the open succeeded, which no case allows.
            ADD_FAILURE() << c.nome << ": opened";
        } catch (const ErroBanco& e) {
            EXPECT_EQ(int(c.causa), int(e.causa())) << c.nome << ": " << e.mensagem().toStdString();
            // The message shown is the engine's text, unchanged.
            EXPECT_EQ(e.mensagem(), e.motor()) << c.nome;   // the engine's own text
        }
        EXPECT_LT(tempo.elapsed(), (SegundosEsperaServidor + 20) * 1000) << c.nome;
        // After a failed attach no attach may still be flagged as in progress. perdida stays false
        // because a refused attach is not a lost connection.
        EXPECT_FALSE(AnexandoBanco()) << c.nome;
        EXPECT_FALSE(db.isOpen());
        EXPECT_FALSE(db.perdida());
    }
}

} // namespace
