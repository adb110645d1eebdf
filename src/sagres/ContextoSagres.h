#pragma once
// What every SAGRES generator reads: the connection, the period, the entity
// filter, the file-name prefix and folder, the options of the run, the court
// lists, the status list, the error log and the cancel request. The run fills
// it before the first generator.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace vivez {

class Conexao;
class ElementosDespesa;
class ListaStatusSagres;
class LogErrosSagres;
struct NumeracaoAberta;

struct ContextoSagres {
    Conexao* conexao = nullptr;    // the current year's database

    QString AnoExercicio;          // fiscal year, four digits
    int mes = 0;                   // reference month, 1 to 12
    QDate DtIni, DtFim;            // first (2 January in January) and last day of the month
    QString sDtIni, sDtFim;        // 'dd.mm.yyyy' literals of the first and last day

    QString TipoNEMPG;             // commitment-number format of the client record
    // The entities of the run: the chosen one, or the city hall's list; rows
    // of entity 0 always belong, rows without entity only in the city-hall case.
    QList<qlonglong> empresas;
    bool empresaNula = false;
    QString FILTRO_EMPRESA_IN;     // "(0,a,b,...)" of the city-hall case
    // The entity chosen (edEmpresa). Files 32 and 33 take its rows alone, also
    // in the city-hall case; file 34 builds the filter of the files after it.
    qlonglong empresa = 0;
    // The entities of files 34 to 43 (see ArquivosFornecedores.h): the chosen
    // one, or every entity not of type 2 (and rows without entity) when the
    // city hall is chosen without "Exportar Somente Dados da Prefeitura".
    QList<qlonglong> empresasCadastros;
    bool cadastrosNula = false;

    QString pasta;                 // output folder, ending with "/"
    QString unidade;               // managing unit (SAGRES code of the entity)
    QString PREFIXO;               // unit (at least six digits) + MMYYYY
    QString CaminhoTXT;            // pasta + PREFIXO
    // While a whole run writes: its own folder, where the files wait until
    // the run ends well (ending with "/"). Empty: files go to pasta.
    QString pastaGravacao;
    QString zeros = QStringLiteral("000000");

    bool naoExportarIniciais = false;   // "Não Exportar Arquivos Iniciais"
    bool elenco = true;                 // "Exportar Elenco Contábil"
    bool somentePrefeitura = false;     // "Exportar Somente Dados da Prefeitura"

    const ElementosDespesa* cdsElemXML = nullptr;     // court element list (may be unloaded)
    const ElementosDespesa* cdsSubElemXML = nullptr;  // court sub-element list (may be unloaded)
    // Court code lists of the relationship files; unloaded when their file
    // is missing (the related-code checks are then not made).
    const ElementosDespesa* cdsReceitaOrcXML = nullptr;   // budget revenue
    const ElementosDespesa* cdsReceitaExtXML = nullptr;   // extra-budget revenue
    const ElementosDespesa* cdsDespesaExtXML = nullptr;   // extra-budget expense
    // The accounting-entry numbering while it is open: an attachment of its
    // own and its transaction (begun by the numbering, ended after files 32
    // and 33; rolled back when the context goes first). See ArquivosContabeis.h.
    std::shared_ptr<NumeracaoAberta> numeracao;
    ListaStatusSagres* status = nullptr;
    LogErrosSagres* log = nullptr;

    bool ARQUIVOEXPORTAR = false;  // some selection returned rows
    bool Parar = false;            // "Cancelar" was pressed
    // Lets pending window messages through (so "Cancelar" is seen); by default
    // QCoreApplication::processEvents.
    std::function<void()> processaEventos;

    // The period of reference month `mes` of `ano`, as the month choice sets it.
    void definePeriodo(int mes, const QString& ano);
    // The month digits of sDtIni are "01".
    bool janeiro() const { return sDtIni.mid(4, 2) == QLatin1String("01"); }

    // PREFIXO and CaminhoTXT from the managing unit and the output folder.
    // The unit becomes part of every file name, so it must hold digits only:
    // anything else is refused with a message and false.
    bool definePrefixo(const QString& unidadeGestora, const QString& pastaSaida);

    // The entities of the run as one chosen entity (`empresaNula` false) or
    // as the city hall's list (`empresaNula` true).
    void defineEmpresas(const QList<qlonglong>& lista, bool comNula);
    // " AND (alias.EMPRESA IN (0, :EMPRESA0, ...) [OR alias.EMPRESA IS NULL]) ":
    // the entity condition on the entity column of `alias`, with its values
    // in parametros().
    QString filtroEmpresa(const QString& alias) const;
    // The same condition over the entities of files 34 to 43 (:EMPCAD0 ...).
    QString filtroCadastros(const QString& alias) const;
    // The period (:INI, the first day of the month also in January; :FIM, the
    // last day), the reference month number (:MES) and the entities
    // (:EMPRESA0 ..., :EMPCAD0 ...), as bound values.
    QVariantMap parametros() const;
    QDate inicioMes() const { return QDate(DtFim.year(), DtFim.month(), 1); }

    void processa() const;
};

} // namespace vivez
