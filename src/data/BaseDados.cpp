#include "data/BaseDados.h"

#include "data/Configuracao.h"
#include "data/Encerramento.h"
#include "data/FalhaConexao.h"
#include "data/uTPCASP.h"
#include "data/uTPCASPDataVURN.h"
#include "platform/ArquivoIni.h"
#include "platform/Conversao.h"
#include "platform/Mensagens.h"

#include <QFileInfo>

namespace vivez {

Tdm* dm = nullptr;

namespace {

const QString TituloErroBase = QStringLiteral("Erro na Base de Dados");

QString anoDoIni()
{
    const ArquivoIni ini(PastaIni(QStringLiteral("VURN.INI")) + QStringLiteral("VURN.INI"));
    return ini.leTexto(QStringLiteral("VURN"), QStringLiteral("Ano"));
}

// Shows the fatal message, asks the program to end and stops the step in progress.
[[noreturn]] void finaliza(const QString& texto)
{
    Mensagens::erro(TituloErroBase, texto);
    EncerraPrograma();
    throw FimDoPrograma();
}

// Ends the program with the reason when the database cannot be opened; a
// missing file shows `textoAusente`.
void finalizaSemConexao(const QString& arquivo, const QString& codigo, const QString& textoAusente)
{
    QString caminho;
    if (const auto falha = Tdm::FalhaConexaoBanco(arquivo, codigo, &caminho)) {
        // A missing file keeps its message; any other cause is named, so
        // that nobody replaces a good database for a wrong password.
        if (falha->causa() == CausaErroBanco::ArquivoAusente)
            finaliza(textoAusente);
        finaliza(TextoFalhaConexao(*falha, caminho, textoAusente)
                 + QStringLiteral("\n\nO Sistema será finalizado."));
    }
}

// Without the Firebird client library no connection can be made.
void verificaDriver()
{
    if (!DriverFirebirdDisponivel())
        finaliza(QStringLiteral("Um arquivo DLL necessário para o correto funcionamento do sistema não foi "
                                "encontrado (dbxfb.dlll) !!! \n\nSOLUÇÃO:\nFaça atualização do sistema utilizando "
                                "o atualizador automático e marque a opção \"Biblioteca para Conexão Nova\" ."
                                "\n\nO Sistema será finalizado."));
}

// A client dataset over a provider on one of the connections, which is
// connected (with its before-connect step) when the dataset opens.
void ligaAoAbrir(std::unique_ptr<DataSetProvider>& dsp, std::unique_ptr<ClientDataSet>& cds, Conexao& con,
                 const QString& nome, const QString& sql)
{
    dsp = std::make_unique<DataSetProvider>(con.banco());
    dsp->SetCommandText(sql);
    cds = std::make_unique<ClientDataSet>();
    cds->SetName(nome);
    cds->SetProvider(dsp.get());
    cds->BeforeOpen = [&con](ClientDataSet&) { con.Open(); };
}

} // namespace

Tdm::Tdm(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    dm = this;
    try {
        criaConexoes();
        DataModuleCreate();
    } catch (...) {
        dm = nullptr;
        throw;
    }
}

Tdm::~Tdm()
{
    // The members go in reverse order: datasets and providers, which hold
    // copies of the connections' handles, before the connections.
    if (dm == this)
        dm = nullptr;
}

void Tdm::criaConexoes()
{
    Conexao = std::make_unique<vivez::Conexao>(QStringLiteral("Conexao"));
    ConexaoAnt = std::make_unique<vivez::Conexao>(QStringLiteral("ConexaoAnt"));
    ConexaoPCASP = std::make_unique<vivez::Conexao>(QStringLiteral("ConexaoPCASP"));
    Conexao->AntesConectar = [this](vivez::Conexao& c) { AntesConectarConexao(c); };
    ConexaoAnt->AntesConectar = [this](vivez::Conexao& c) { AntesConectarConexaoAnt(c); };
    ConexaoPCASP->AntesConectar = [this](vivez::Conexao& c) { AntesConectarConexaoPCASP(c); };
    ligaAoAbrir(dspPCASP, cdsPCASP, *ConexaoPCASP, QStringLiteral("cdsPCASP"), QString());
}

void Tdm::DataModuleCreate()
{
    // The client record connects the year's database and gives the engine
    // its state and fiscal year; it is not kept.
    std::unique_ptr<DataSetProvider> dspCliente;
    std::unique_ptr<ClientDataSet> qrCliente;
    ligaAoAbrir(dspCliente, qrCliente, *Conexao, QStringLiteral("qrCliente"), QStringLiteral("SELECT * FROM CADCLI"));
    qrCliente->Open();
    auto acesso = std::make_shared<TPCASPDataVURN>(*cdsPCASP, *ConexaoPCASP);
    PCASP_OBJ = std::make_shared<TPCASP>(qrCliente->FieldByName(QStringLiteral("EST")).AsString(),
                                         qrCliente->FieldByName(QStringLiteral("MEXER")).AsString(), acesso);
}

bool Tdm::TestaConexaoBanco(const QString& arquivo, const QString& codigo)
{
    try {
        return !FalhaConexaoBanco(arquivo, codigo);
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<ErroBanco> Tdm::FalhaConexaoBanco(const QString& arquivo, const QString& codigo, QString* caminho)
{
    vivez::Conexao teste(QStringLiteral("TestaConexaoBanco"));
    QString c = codigo;
    const int d = c.indexOf(u'D');
    if (d >= 0)
        c[d] = u'B';
    const QString alvo = CaminhoPorCodigo(c) + arquivo;
    if (caminho)
        *caminho = alvo;
    if (!TemServidor(alvo) && !QFileInfo::exists(alvo))
        return ErroBanco(QStringLiteral("Arquivo não encontrado: %1").arg(alvo), CausaErroBanco::ArquivoAusente);
    try {
        teste.setDatabaseName(alvo);
        teste.Open();
        teste.Close();
        return std::nullopt;
    } catch (const ErroBanco& e) {
        teste.Close();
        return e;
    }
}

void Tdm::AntesConectarConexao(vivez::Conexao& c)
{
    verificaDriver();
    const QString pastaIni = PastaIni(QStringLiteral("VURN.INI"));
    if (!QFileInfo::exists(pastaIni + QStringLiteral("VURN.INI")))
        finaliza(TextoIniAusente(pastaIni) + QStringLiteral("\n\nO Sistema será finalizado."));
    const QString ano = anoDoIni();
    if (!AnoValido(ano))
        finaliza(TextoAnoInvalido(ano) + QStringLiteral("\n\nO Sistema será finalizado."));
    finalizaSemConexao(QStringLiteral("VURN") + ano + QStringLiteral(".FDB"), QStringLiteral("D"),
                       QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    c.setDatabaseName(CaminhoPorCodigo(QStringLiteral("B")) + QStringLiteral("VURN") + ano + QStringLiteral(".FDB"));
}

void Tdm::AntesConectarConexaoAnt(vivez::Conexao& c)
{
    const QString anterior = QString::number(paraInteiro(anoDoIni()) - 1);
    const QString arquivo = QStringLiteral("VURN") + anterior + QStringLiteral(".FDB");
    // Only a missing file is said to be missing; another cause is named.
    const QString incompletos = QStringLiteral("Alguns relatórios ficarão incompletos sem essas informações!");
    const QString ausente = QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! ") + incompletos;
    QString caminho;
    std::optional<ErroBanco> falha;
    try {
        falha = FalhaConexaoBanco(arquivo, QStringLiteral("DA"), &caminho);
    } catch (const std::exception& e) {
        falha = ErroBanco(QString::fromUtf8(e.what()));
    }
    if (falha) {
        QString texto = TextoFalhaConexao(*falha, caminho, ausente);
        if (falha->causa() != CausaErroBanco::ArquivoAusente)
            texto += QStringLiteral("\n\n") + incompletos;
        Mensagens::aviso(QStringLiteral("Atençao"), texto);
    }
    c.setDatabaseName(CaminhoPorCodigo(QStringLiteral("BA")) + arquivo);
}

void Tdm::AntesConectarConexaoPCASP(vivez::Conexao& c)
{
    verificaDriver();
    const QString arquivo = QStringLiteral("TCE_PCASP.FDB");
    finalizaSemConexao(arquivo, QStringLiteral("TD"),
                       QStringLiteral("Base de Dados do sistema não encontrada ") + arquivo
                           + QStringLiteral("!!! O Sistema será finalizado."));
    c.setDatabaseName(CaminhoPorCodigo(QStringLiteral("TB")) + arquivo);
}

} // namespace vivez
