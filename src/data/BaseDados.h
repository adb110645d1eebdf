#pragma once
// The data module: the three Firebird connections (current year, previous
// year, PCASP database) and the PCASP rules engine with its dataset. One
// instance, `dm`, created first at start-up and kept for the whole run. The
// parts of the program work on the connections with their own queries and
// datasets; the module keeps none for them.
//
// Start-up: the program entry creates Tdm before the main window. When the
// current year's database or the PCASP database is missing, or the Firebird
// client library is unavailable, the message has been shown when the constructor
// throws FimDoPrograma; the entry then ends the program (nothing has been
// written to any database).
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "data/Conexao.h"
#include "data/uIPCASP.h"
#include "platform/ClientDataSet.h"
#include "platform/Provider.h"

namespace vivez {

// The program is ending after a fatal database failure whose message was
// shown (EncerraPrograma was called). A silent abort for every other handler.
class FimDoPrograma : public EAbort {
public:
    const char* what() const noexcept override { return "Program ending"; }
};

class Tdm : public QObject {
    Q_OBJECT
public:
    // Builds the module and runs its creation: reads the client record (which
    // connects `Conexao`) and builds the PCASP engine with its state and fiscal
    // year (the engine reads its state settings through `ConexaoPCASP`). Sets
    // `dm` to itself.
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    // True when a Firebird database at the folder of the path code (its first
    // "D" turned into "B") followed by the file name can be opened. Shows nothing.
    static bool TestaConexaoBanco(const QString& arquivo, const QString& codigo);
    // The same test, saying why the database cannot be opened (a local file
    // that does not exist is found missing without asking the engine); no
    // value when it can be opened. `caminho` receives the path tested.
    static std::optional<ErroBanco> FalhaConexaoBanco(const QString& arquivo, const QString& codigo,
                                                      QString* caminho = nullptr);

    // Declared before the datasets that use them, so destroyed after them.
    std::unique_ptr<vivez::Conexao> Conexao;       // current year: B + VURN<Ano>.FDB
    std::unique_ptr<vivez::Conexao> ConexaoAnt;    // previous year: BA + VURN<Ano-1>.FDB, on first use
    std::unique_ptr<vivez::Conexao> ConexaoPCASP;  // TB + TCE_PCASP.FDB, for each engine question

    // The engine's questions, through the provider on ConexaoPCASP.
    std::unique_ptr<DataSetProvider> dspPCASP;
    std::unique_ptr<ClientDataSet> cdsPCASP;

    std::shared_ptr<IPCASP> PCASP_OBJ;

private:
    void AntesConectarConexao(vivez::Conexao& c);
    void AntesConectarConexaoAnt(vivez::Conexao& c);
    void AntesConectarConexaoPCASP(vivez::Conexao& c);
    void criaConexoes();
    void DataModuleCreate();
};

extern Tdm* dm;

} // namespace vivez
